// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Project2::Test {

// A pseudo-terminal standing in for a serial cable: the code under test opens slavePath() like
// any port, the test speaks through master(). Both ends are raw, so bytes pass unchanged.
//
// The pair keeps its own descriptor on the slave end, so the pty survives the client closing
// and reopening it (and the master never reads end-of-file in between).
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    int master() const { return mMaster; }
    const std::string &slavePath() const { return mSlavePath; }

    // Hangs the line up, as an unplugged adapter does; the slave end then reads EIO/POLLHUP.
    void closeMaster();

    void write(std::span<const std::uint8_t> bytes) const;
    // Waits up to `timeout` for bytes, then collects until the line has been quiet for `gap`.
    std::vector<std::uint8_t>
    readFrame(std::chrono::milliseconds timeout,
              std::chrono::milliseconds gap = std::chrono::milliseconds(5)) const;

private:
    int mMaster = -1;
    int mSlaveKeepAlive = -1;
    std::string mSlavePath;
};

} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace Project2::Test {

// A loopback port whose accept queue is full: the kernel drops further connection requests, so
// a connect there waits as one to a switched-off gateway does, without a packet leaving the host.
class BlackHole
{
public:
    BlackHole();
    ~BlackHole();
    BlackHole(const BlackHole &) = delete;
    BlackHole &operator=(const BlackHole &) = delete;

    // "tcp://127.0.0.1:PORT" (or another scheme).
    std::string address(const char *scheme = "tcp") const;

private:
    int mListener = -1;
    int mFiller = -1;
    std::uint16_t mPort = 0;
};

// "SCHEME://127.0.0.1:PORT" of a loopback port nobody listens at: a connect is refused.
std::string closedPortAddress(const char *scheme = "tcp");

// Descriptors this process has open, and what each is, for a leak's message.
int openDescriptors();
std::string describeDescriptors();

} // namespace Project2::Test

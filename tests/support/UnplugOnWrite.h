// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/FrameObserver.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace Project2 {
class ModbusClient;
}

namespace Project2::Test {

class SimProcess;

// The simulator's pty pulled out the moment a request writing `value` has left the client, as
// an adapter unplugged right then: nothing after it, not even that request's answer, is heard on
// that port. Watches the client's frames while it lives (on the thread of the request, which
// waits for the unplug to be done) and hands every frame on to the observer it found there.
class UnplugOnWrite final : public FrameObserver
{
public:
    UnplugOnWrite(ModbusClient &client, FrameObserver *next, SimProcess &sim, std::uint16_t value,
                  std::chrono::milliseconds away);
    ~UnplugOnWrite() override;
    UnplugOnWrite(const UnplugOnWrite &) = delete;
    UnplugOnWrite &operator=(const UnplugOnWrite &) = delete;

    void frameCaptured(const LineFrame &frame) override;
    void lineOpened() override;

    // The simulator's reply to the unplug; empty until it came.
    const std::string &reply() const { return mReply; }

private:
    ModbusClient &mClient;
    FrameObserver *const mNext;
    SimProcess &mSim;
    const std::uint16_t mValue;
    const std::chrono::milliseconds mAway;
    std::string mReply;
};

} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/UnplugOnWrite.h"

#include "link/ModbusClient.h"
#include "link/RtuCodec.h"
#include "tests/support/SimProcess.h"

namespace Project2::Test {

// Puts itself in the client's observer place on construction and `mNext` back on destruction; in
// between, each callback goes to `mNext` before anything else happens. The client and the
// simulator are held by reference and `mNext` by bare pointer, so these must outlive this object.
UnplugOnWrite::UnplugOnWrite(ModbusClient &client, FrameObserver *next, SimProcess &sim,
                             std::uint16_t value, std::chrono::milliseconds away)
    : mClient(client)
    , mNext(next)
    , mSim(sim)
    , mValue(value)
    , mAway(away)
{
    mClient.setFrameObserver(this);
}

UnplugOnWrite::~UnplugOnWrite()
{
    mClient.setFrameObserver(mNext);
}

void UnplugOnWrite::frameCaptured(const LineFrame &frame)
{
    if (mNext)
        mNext->frameCaptured(frame);
    const bool theWrite = frame.direction == LineFrame::Direction::Sent &&
                          frame.function == Rtu::WriteSingleRegister && frame.values.size() == 1 &&
                          frame.values.front() == mValue;
    // An empty `mReply` also means "not unplugged yet": once a reply is stored, a repeat of the
    // same write does not pull the line again.
    if (theWrite && mReply.empty())
        mReply = mSim.command("unplug " + std::to_string(mAway.count()));
}

void UnplugOnWrite::lineOpened()
{
    if (mNext)
        mNext->lineOpened();
}

} // namespace Project2::Test

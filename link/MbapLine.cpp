// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/MbapLine.h"

#include "link/LineFrame.h"
#include "link/MbapCodec.h"

namespace Project2 {

void MbapLine::close() noexcept
{
    TcpLine::close();
    mStream.clear();
    mLastSent.clear();
}

void MbapLine::writeAll(std::span<const std::uint8_t> bytes)
{
    // What was heard before this request has been shown (or dropped unseen) by now.
    mStream.forgetWire();
    ++mTransaction;
    mLastSent = Mbap::fromRtu(mTransaction, bytes);
    writeSocket(mLastSent);
}

std::size_t MbapLine::readAndFrame(bool everyAnswer)
{
    mChunk.clear();
    const std::size_t n = readSocket(mChunk, ReadLimit);
    mStream.feed(mChunk, mTransaction, everyAnswer);
    return n;
}

bool MbapLine::waitForInput(Clock::time_point deadline)
{
    while (mStream.ready() == 0) {
        if (!TcpLine::waitForInput(deadline))
            return false;
        readAndFrame(false);
        if (mStream.ready() == 0 && Clock::now() >= deadline)
            return false;
    }
    return true;
}

std::size_t MbapLine::readAvailable(Bytes &buffer)
{
    if (mStream.ready() == 0)
        readAndFrame(false);
    return mStream.take(buffer);
}

std::size_t MbapLine::discardInput(Bytes *keep)
{
    // Framed and never read: dropped as well.
    Bytes dropped;
    std::size_t total = mStream.take(dropped);
    keepSome(keep, dropped);
    while (total < DiscardLimit) {
        const std::size_t n = readAndFrame(true);
        if (n == 0)
            break;
        total += n;
        dropped.clear();
        mStream.take(dropped);
        keepSome(keep, dropped);
    }
    // What stays is the start of a frame still on its way; the next discard takes it.
    return total;
}

void MbapLine::showAsOnWire(LineFrame &frame)
{
    switch (frame.direction) {
    case LineFrame::Direction::Sent:
        frame.bytes = mLastSent;
        break;
    case LineFrame::Direction::Received:
    case LineFrame::Direction::Stale:
        frame.bytes = mStream.takeWire();
        break;
    case LineFrame::Direction::None:
        return;
    }
    frame.crc = LineFrame::Crc::None; // TCP's checksum stands in for it
}

} // namespace Project2

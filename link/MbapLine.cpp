// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/MbapLine.h"

#include "link/LineFrame.h"
#include "link/MbapCodec.h"

namespace Project2 {

void MbapLine::close() noexcept
{
    TcpLine::close();
    mRaw.clear();
    mWireIn.clear();
    mLastSent.clear();
    mDropped = 0;
}

void MbapLine::writeAll(std::span<const std::uint8_t> bytes)
{
    // What was heard before this request has been shown (or dropped unseen) by now.
    mWireIn.clear();
    ++mTransaction;
    mLastSent = Mbap::fromRtu(mTransaction, bytes);
    writeSocket(mLastSent);
}

std::size_t MbapLine::readAvailable(Bytes &buffer)
{
    readSocket(mRaw);
    return takeFrames(buffer, true);
}

std::size_t MbapLine::discardInput(Bytes *keep)
{
    const std::size_t before = mRaw.size();
    const std::size_t read = readSocket(mRaw);
    Bytes dropped;
    takeFrames(dropped, false);
    if (keep)
        keep->insert(keep->end(), dropped.begin(), dropped.end());
    // What stays is the start of a frame still on its way; the next discard takes it.
    return before + read - mRaw.size();
}

std::size_t MbapLine::takeFrames(Bytes &out, bool onlyCurrent)
{
    const std::size_t before = out.size();
    std::size_t used = 0;
    while (used < mRaw.size()) {
        const auto rest = std::span<const std::uint8_t>(mRaw).subspan(used);
        const Mbap::Scan scan = Mbap::scan(rest);
        if (scan.result == Mbap::Scan::Result::NeedMore)
            break;
        if (scan.result == Mbap::Scan::Result::Bad) {
            // Not a frame: one byte of noise; the next one may start a frame again.
            out.push_back(rest[0]);
            ++used;
            continue;
        }
        const auto adu = rest.first(scan.length);
        if (!onlyCurrent || Mbap::transactionId(adu) == mTransaction) {
            const Bytes rtu = Mbap::toRtu(adu);
            out.insert(out.end(), rtu.begin(), rtu.end());
        } else {
            ++mDropped;
        }
        used += scan.length;
    }
    mWireIn.insert(mWireIn.end(), mRaw.begin(), mRaw.begin() + static_cast<long>(used));
    mRaw.erase(mRaw.begin(), mRaw.begin() + static_cast<long>(used));
    return out.size() - before;
}

void MbapLine::showAsOnWire(LineFrame &frame)
{
    switch (frame.direction) {
    case LineFrame::Direction::Sent:
        frame.bytes = mLastSent;
        break;
    case LineFrame::Direction::Received:
    case LineFrame::Direction::Stale:
        frame.bytes = std::move(mWireIn);
        mWireIn.clear();
        break;
    case LineFrame::Direction::None:
        return;
    }
    frame.crc = LineFrame::Crc::None; // TCP's checksum stands in for it
}

} // namespace Project2

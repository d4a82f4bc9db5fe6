// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/MbapStream.h"

#include "link/MbapCodec.h"

#include <algorithm>

namespace Project2 {

namespace {

// Mbap::scan() for what a gateway sends back, with one rule more: function code 0 is no
// function, so a header in front of one is noise that happens to look like a header. Without it,
// the zeros of a babbling gateway that stops end in a "header" whose length is the real answer's
// transaction id, and that swallows the answer's start.
Mbap::Scan scanAnswer(std::span<const std::uint8_t> rest)
{
    Mbap::Scan scan = Mbap::scan(rest);
    if (scan.result != Mbap::Scan::Result::Bad && rest.size() > Mbap::HeaderLength &&
        rest[Mbap::HeaderLength] == 0)
        scan = {Mbap::Scan::Result::Bad, 0};
    return scan;
}

} // namespace

void MbapStream::feed(std::span<const std::uint8_t> bytes, std::uint16_t current, bool everyAnswer)
{
    mRaw.insert(mRaw.end(), bytes.begin(), bytes.end());
    std::size_t used = 0;
    while (used < mRaw.size()) {
        const auto rest = std::span<const std::uint8_t>(mRaw).subspan(used);
        const Mbap::Scan scan = scanAnswer(rest);
        if (scan.result == Mbap::Scan::Result::NeedMore)
            break;
        if (scan.result == Mbap::Scan::Result::Bad) {
            // Not a frame: one byte of noise; the next one may start a frame again.
            mReady.push_back(rest[0]);
            ++used;
            continue;
        }
        const auto adu = rest.first(scan.length);
        if (everyAnswer || Mbap::transactionId(adu) == current) {
            const Bytes rtu = Mbap::toRtu(adu);
            mReady.insert(mReady.end(), rtu.begin(), rtu.end());
        } else {
            ++mDropped;
        }
        used += scan.length;
    }
    keepWire(std::span<const std::uint8_t>(mRaw).first(used));
    mRaw.erase(mRaw.begin(), mRaw.begin() + static_cast<long>(used));
}

std::size_t MbapStream::take(Bytes &out)
{
    const std::size_t n = mReady.size();
    out.insert(out.end(), mReady.begin(), mReady.end());
    mReady.clear();
    return n;
}

MbapStream::Bytes MbapStream::takeWire()
{
    Bytes wire = std::move(mWire);
    mWire.clear();
    return wire;
}

void MbapStream::keepWire(std::span<const std::uint8_t> bytes)
{
    const std::size_t take = std::min(bytes.size(), WireLimit - std::min(WireLimit, mWire.size()));
    mWire.insert(mWire.end(), bytes.begin(), bytes.begin() + static_cast<long>(take));
}

void MbapStream::clear() noexcept
{
    mRaw.clear();
    mReady.clear();
    mWire.clear();
    mDropped = 0;
}

} // namespace Project2

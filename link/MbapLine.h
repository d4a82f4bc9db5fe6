// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/TcpLine.h"

#include <cstdint>

namespace Project2 {

// A TCP connection to a Modbus TCP gateway (or a ballast that speaks it). The client still hands
// over and receives RTU frames: each request goes out in an MBAP header with the next
// transaction id and the ballast's address as unit id; an answer comes back in its RTU form only
// when it carries the id of the request in flight. One with an older id (a late answer to a
// request that timed out) is dropped here, so it can never pass for the answer to another.
// Bytes that are not a Modbus TCP frame are handed on as they are: to the client they are noise,
// as on a serial line.
class MbapLine final : public TcpLine
{
public:
    std::size_t discardInput(Bytes *keep = nullptr) override;
    void writeAll(std::span<const std::uint8_t> bytes) override;
    std::size_t readAvailable(Bytes &buffer) override;
    void close() noexcept override;

    void showAsOnWire(LineFrame &frame) override;

    // Late answers dropped since the connection was opened.
    std::uint64_t droppedAnswers() const noexcept { return mDropped; }

private:
    // Moves what is framed in the raw input to `out` (RTU forms; bytes that frame nothing as
    // they are); with `onlyCurrent`, other transactions' answers are dropped instead.
    std::size_t takeFrames(Bytes &out, bool onlyCurrent);

    std::uint16_t mTransaction = 0;
    Bytes mRaw;      // read from the socket, not yet framed
    Bytes mWireIn;   // what was read since the last request, as it came, for the tap
    Bytes mLastSent; // the last request as it went out, for the tap
    std::uint64_t mDropped = 0;
};

} // namespace Project2

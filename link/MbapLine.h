// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/MbapStream.h"
#include "link/TcpLine.h"

#include <cstdint>

namespace Project2 {

// A TCP connection to a Modbus TCP gateway (or a ballast that speaks it). The client still hands
// over and receives RTU frames: each request goes out in an MBAP header with the next
// transaction id and the ballast's address as unit id; what comes back is framed by an
// MbapStream, so only answers to the request in flight (and noise) reach the client.
class MbapLine final : public TcpLine
{
public:
    std::size_t discardInput(Bytes *keep = nullptr) override;
    void writeAll(std::span<const std::uint8_t> bytes) override;
    // Only what the client can use counts as input: a gateway that sends nothing but other
    // transactions' answers leaves the wait to end at its deadline.
    bool waitForInput(Clock::time_point deadline) override;
    std::size_t readAvailable(Bytes &buffer) override;
    void close() noexcept override;

    void showAsOnWire(LineFrame &frame) override;

    // Late answers dropped since the connection was opened.
    std::uint64_t droppedAnswers() const noexcept { return mStream.dropped(); }
    // Bytes read from the socket and not yet handed on: never more than an ADU and a read.
    std::size_t buffered() const noexcept { return mStream.held() + mStream.ready(); }

private:
    // Reads what is waiting (at most ReadLimit bytes) and frames it; returns the bytes read.
    std::size_t readAndFrame(bool everyAnswer);

    std::uint16_t mTransaction = 0;
    MbapStream mStream;
    Bytes mChunk;
    Bytes mLastSent; // the last request as it went out, for the tap
};

} // namespace Project2

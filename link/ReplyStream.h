// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/RtuCodec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Project2 {

// What a request asked for, so that a reply can be found and checked against it.
struct Expectation
{
    std::uint8_t slave;
    std::uint8_t function;
    std::uint16_t first;  // start or address
    std::uint16_t second; // count or written value

    std::uint16_t count() const { return function == Rtu::WriteSingleRegister ? 1 : second; }
};

// The bytes heard while the client waits for one answer, and what they amount to so far. The
// client's receive loop appends what each read brought and asks what to do next; it alone knows
// about time. Pure, so that it can be fed in chunks of any size.
class ReplyStream
{
public:
    using Bytes = std::vector<std::uint8_t>;

    // A line that keeps talking (a babbling slave, a wrong rate) ends a reply after this much.
    static constexpr std::size_t Limit = 2 * Rtu::MaxFrameLength;

    explicit ReplyStream(const Expectation &expectation);

    void append(std::span<const std::uint8_t> bytes);
    const Bytes &bytes() const noexcept { return mBytes; }
    bool empty() const noexcept { return mBytes.empty(); }
    bool full() const noexcept { return mBytes.size() >= Limit; }

    // Our answer, when the last bytes that came complete it.
    std::optional<std::span<const std::uint8_t>> answerAtEnd() const;
    // The most recent answer anywhere in what came: noise in front of or behind it comes from
    // line turnaround on RS-485 and must not cost the reply.
    std::optional<std::span<const std::uint8_t>> latestAnswer() const;
    // How many more bytes the answer that has begun needs (its exception form once the function
    // byte says so); 0 when what came does not start like our answer or is long enough.
    std::size_t missing() const;

private:
    std::optional<std::span<const std::uint8_t>> answerEndingAt(std::size_t end) const;
    bool isAnswerFrame(std::span<const std::uint8_t> window, bool exception) const;

    Expectation mExpected;
    Bytes mBytes;
};

} // namespace Project2

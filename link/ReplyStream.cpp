// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/ReplyStream.h"

namespace Project2 {

// Collects received bytes in one growing buffer and looks in it for a frame that matches the
// stored expectation. Both searches test windows ending at a chosen position, so noise in front
// does not matter, while the count of missing bytes judges the buffer from its first byte. The
// returned spans point into the buffer, so a later append may invalidate them.
ReplyStream::ReplyStream(const Expectation &expectation)
    : mExpected(expectation)
{
    mBytes.reserve(Rtu::replyLength(expectation.function, expectation.count()));
}

void ReplyStream::append(std::span<const std::uint8_t> bytes)
{
    mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
}

// A frame that can be our answer: right slave, right function (or its exception), right
// length and a good CRC.
bool ReplyStream::isAnswerFrame(std::span<const std::uint8_t> window, bool exception) const
{
    const std::uint8_t function =
        exception ? (mExpected.function | Rtu::ExceptionFlag) : mExpected.function;
    return window[0] == mExpected.slave && window[1] == function && Rtu::crcOk(window);
}

// `end` must not exceed the buffer size. For two registers and end 12, the normal window is bytes
// 3 to 11, the exception window bytes 7 to 11.
std::optional<std::span<const std::uint8_t>> ReplyStream::answerEndingAt(std::size_t end) const
{
    const std::span<const std::uint8_t> bytes(mBytes);
    const std::size_t normal = Rtu::replyLength(mExpected.function, mExpected.count());
    if (end >= normal && isAnswerFrame(bytes.subspan(end - normal, normal), false))
        return bytes.subspan(end - normal, normal);
    const std::size_t exception = Rtu::ExceptionReplyLength;
    if (end >= exception && isAnswerFrame(bytes.subspan(end - exception, exception), true))
        return bytes.subspan(end - exception, exception);
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> ReplyStream::answerAtEnd() const
{
    return answerEndingAt(mBytes.size());
}

std::optional<std::span<const std::uint8_t>> ReplyStream::latestAnswer() const
{
    // Going backwards makes the newest answer win; the lower bound also keeps the unsigned counter
    // from wrapping.
    for (std::size_t end = mBytes.size(); end >= Rtu::ExceptionReplyLength; --end)
        if (auto answer = answerEndingAt(end))
            return answer;
    return std::nullopt;
}

std::size_t ReplyStream::missing() const
{
    if (mBytes.empty() || mBytes[0] != mExpected.slave)
        return 0;
    if (mBytes.size() >= 2 && mBytes[1] != mExpected.function &&
        mBytes[1] != (mExpected.function | Rtu::ExceptionFlag))
        return 0;
    // With two matching bytes of a two-register read held, 9 - 2 gives 7.
    const std::size_t expected =
        Rtu::expectedReplyLength(mBytes, mExpected.function, mExpected.count());
    return expected > mBytes.size() ? expected - mBytes.size() : 0;
}

} // namespace Project2

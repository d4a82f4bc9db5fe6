// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame tap's decoder on raw wire bytes, as `-v`, the line view and its paste box feed it:
// the answer to a request the fuzzer shapes, stale bytes, anything pasted. Whatever came, the
// capture keeps the bytes exactly, and a frame called an answer or an exception really is one
// of the request's slave and function with a good CRC.
#include "FuzzInput.h"
#include "link/FrameDecoder.h"
#include "link/RtuCodec.h"

#include <algorithm>
#include <cstdlib>

using namespace Project2;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<std::uint8_t> requestOf(Fuzz::Input &in)
{
    const std::uint8_t mode = in.byte();
    const std::uint8_t slave = in.byte();
    const std::uint16_t address = in.word();
    const std::uint16_t second = in.word();
    if (mode & 1)
        return Rtu::buildWriteSingleRequest(slave, address, second);
    const std::uint8_t function = (mode & 2) ? Rtu::ReadInputRegisters : Rtu::ReadHoldingRegisters;
    return Rtu::buildReadRequest(slave, function, address,
                                 static_cast<std::uint16_t>(1 + second % Rtu::MaxReadCount));
}

bool contains(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> frame)
{
    return std::search(bytes.begin(), bytes.end(), frame.begin(), frame.end()) != bytes.end();
}

// An answer or exception names the request's slave and function, and a frame of theirs with a
// good CRC is among the bytes.
void requireRealAnswer(const LineFrame &f, const LineFrame &request)
{
    if (f.outcome != LineFrame::Outcome::Answer && f.outcome != LineFrame::Outcome::Exception)
        return;
    require(f.crc == LineFrame::Crc::Good);
    require(f.slave == request.slave && f.function == request.function);
    std::vector<std::uint8_t> frame;
    if (f.outcome == LineFrame::Outcome::Exception) {
        frame = Rtu::buildExceptionReply(f.slave, f.function, f.exceptionCode);
        require(!f.exceptionName.empty());
    } else if (f.function == Rtu::WriteSingleRegister) {
        require(f.values.size() == 1);
        frame = Rtu::buildWriteSingleReply(f.slave, f.address, f.values[0]);
    } else {
        require(f.values.size() == request.count);
        frame = Rtu::buildReadReply(f.slave, f.function, f.values);
    }
    require(contains(f.bytes, frame));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input in(data, size);
    const auto requestBytes = requestOf(in);
    const std::span<const std::uint8_t> wire = in.rest();

    const LineFrame request = FrameDecoder::decodeRequest(requestBytes);
    require(request.crc == LineFrame::Crc::Good && request.bytes == requestBytes);

    const LineFrame answer = FrameDecoder::decodeAnswer(wire, request);
    require(std::equal(answer.bytes.begin(), answer.bytes.end(), wire.begin(), wire.end()));
    require(answer.direction == LineFrame::Direction::Received);
    requireRealAnswer(answer, request);

    const LineFrame stale = FrameDecoder::decodeStale(wire);
    require(std::equal(stale.bytes.begin(), stale.bytes.end(), wire.begin(), wire.end()));
    require(stale.outcome == LineFrame::Outcome::Late);

    const LineFrame pasted = FrameDecoder::decodeAny(wire);
    require(std::equal(pasted.bytes.begin(), pasted.bytes.end(), wire.begin(), wire.end()));
    if (pasted.crc == LineFrame::Crc::Good && pasted.outcome != LineFrame::Outcome::Request)
        require(pasted.slave >= 1 && pasted.slave <= 247);
    return 0;
}

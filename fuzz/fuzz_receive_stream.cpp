// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The receive side's stream state, fed in the chunks the fuzzer chooses, as a socket or a serial
// port may hand bytes over. The Modbus TCP framing gives the same frames however the stream is
// chopped, and holds back less than one ADU. The client's reply stream, fed the serial line's
// bytes or what the Modbus TCP framing gave, stops within its bound, never asks to wait for more
// than a frame, and what it takes for the answer is one.
#include "FuzzInput.h"
#include "link/MbapCodec.h"
#include "link/MbapStream.h"
#include "link/ModbusClient.h"
#include "link/ReplyStream.h"
#include "link/RtuCodec.h"
#include "link/Transport.h"

#include <cstdlib>

using namespace Project2;

namespace {

using Bytes = std::vector<std::uint8_t>;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Each chunk: a length byte (1..128 as it stands, then in steps of 8 up to a whole read), then
// the bytes.
std::vector<Bytes> chunksOf(Fuzz::Input &in)
{
    std::vector<Bytes> chunks;
    while (!in.rest().empty()) {
        const std::uint8_t code = in.byte();
        std::size_t length = code < 128 ? code + 1u : (code - 127u) * 8u;
        length = std::min({length, in.rest().size(), Transport::ReadLimit});
        if (length == 0)
            break;
        const auto bytes = in.rest().first(length);
        chunks.emplace_back(bytes.begin(), bytes.end());
        for (std::size_t i = 0; i < length; ++i)
            in.byte();
    }
    return chunks;
}

// A frame the reply stream takes for the answer is one: of the slave asked, with a good CRC, the
// function asked and its reply's length, or its exception. The client's own checks then judge
// its content.
void requireAnswer(std::span<const std::uint8_t> answer, const Expectation &e)
{
    require(Rtu::crcOk(answer) && answer[0] == e.slave);
    if (answer.size() == Rtu::ExceptionReplyLength &&
        answer[1] == (e.function | Rtu::ExceptionFlag))
        return;
    require(answer[1] == e.function && answer.size() == Rtu::replyLength(e.function, e.count()));
    try {
        if (e.function == Rtu::WriteSingleRegister)
            Rtu::checkWriteSingleReply(answer, e.slave, e.first, e.second);
        else
            require(Rtu::parseReadReply(answer, e.slave, e.function, e.second).size() == e.second);
    } catch (const ModbusError &error) {
        require(error.kind() == ModbusError::Kind::BadReply);
    }
}

// The client's receive, chunk by chunk: it stops at a complete answer or at the bound.
void receive(const std::vector<Bytes> &chunks, const Expectation &e)
{
    ReplyStream reply(e);
    for (const Bytes &chunk : chunks) {
        reply.append(chunk);
        require(reply.bytes().size() <
                ReplyStream::Limit + Transport::ReadLimit + Mbap::MaxAduLength);
        require(reply.missing() < Rtu::MaxFrameLength);
        if (const auto answer = reply.answerAtEnd()) {
            require(answer->data() + answer->size() == reply.bytes().data() + reply.bytes().size());
            requireAnswer(*answer, e);
            return;
        }
        if (reply.full())
            break;
    }
    if (const auto answer = reply.latestAnswer())
        requireAnswer(*answer, e);
}

Expectation expectationOf(Fuzz::Input &in, std::uint8_t mode)
{
    Expectation e{};
    e.slave = in.byte();
    e.first = in.word();
    if (mode & 4) {
        e.function = Rtu::WriteSingleRegister;
        e.second = in.word();
    } else {
        e.function = (mode & 8) ? Rtu::ReadInputRegisters : Rtu::ReadHoldingRegisters;
        e.second = static_cast<std::uint16_t>(1 + in.byte() % Rtu::MaxReadCount);
    }
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input in(data, size);
    const std::uint8_t mode = in.byte();
    const bool network = mode & 1;
    const bool everyAnswer = mode & 2;
    const Expectation e = expectationOf(in, mode);
    const std::uint16_t transaction = in.word();
    const std::vector<Bytes> chunks = chunksOf(in);
    if (!network) {
        receive(chunks, e);
        return 0;
    }

    MbapStream chopped;
    std::vector<Bytes> framed;
    Bytes all;
    std::size_t fed = 0;
    for (const Bytes &chunk : chunks) {
        chopped.feed(chunk, transaction, everyAnswer);
        fed += chunk.size();
        require(chopped.held() < Mbap::MaxAduLength);
        require(chopped.takeWire().size() <= MbapStream::WireLimit);
        Bytes out;
        chopped.take(out);
        all.insert(all.end(), out.begin(), out.end());
        require(all.size() <= fed); // an ADU's RTU form is shorter than the ADU
        framed.push_back(std::move(out));
    }
    MbapStream whole;
    Bytes stream;
    for (const Bytes &chunk : chunks)
        stream.insert(stream.end(), chunk.begin(), chunk.end());
    whole.feed(stream, transaction, everyAnswer);
    Bytes wholeOut;
    whole.take(wholeOut);
    require(wholeOut == all);
    require(whole.dropped() == chopped.dropped());
    require(whole.held() == chopped.held());

    receive(framed, e);
    return 0;
}

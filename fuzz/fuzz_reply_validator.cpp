// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The master's reply checks: whatever arrives, a reply is either rejected with a ModbusError or
// accepted only when it is exactly the answer to the request.
#include "FuzzInput.h"
#include "link/ModbusClient.h"
#include "link/RtuCodec.h"

#include <cstdlib>

using namespace Project2;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// With the flag set the frame gets a good CRC, so the fuzzer gets past the CRC check into the
// checks behind it.
std::vector<std::uint8_t> frameOf(Fuzz::Input &in, bool sealed)
{
    std::vector<std::uint8_t> frame(in.rest().begin(), in.rest().end());
    if (sealed)
        Rtu::appendCrc(frame);
    return frame;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input in(data, size);
    const std::uint8_t mode = in.byte();
    const std::uint8_t slave = in.byte();
    const bool sealed = mode & 1;

    if (mode & 2) {
        const std::uint16_t address = in.word();
        const std::uint16_t value = in.word();
        const auto reply = frameOf(in, sealed);
        try {
            Rtu::checkWriteSingleReply(reply, slave, address, value);
            require(reply == Rtu::buildWriteSingleReply(slave, address, value));
        } catch (const ModbusError &) {
        }
        return 0;
    }

    const std::uint8_t function = (mode & 4) ? Rtu::ReadInputRegisters : Rtu::ReadHoldingRegisters;
    const std::uint16_t count = static_cast<std::uint16_t>(in.byte() % (Rtu::MaxReadCount + 1));
    const auto reply = frameOf(in, sealed);
    const std::size_t expected = Rtu::expectedReplyLength(reply, function, count);
    require(expected == Rtu::ExceptionReplyLength || expected == 5u + 2u * count);
    try {
        const auto values = Rtu::parseReadReply(reply, slave, function, count);
        require(values.size() == count);
        require(reply.size() == 5u + 2u * count);
        require(Rtu::crcOk(reply) && reply[0] == slave && reply[1] == function);
        require(reply == Rtu::buildReadReply(slave, function, values));
    } catch (const ModbusError &error) {
        require(error.what()[0] != '\0');
        if (error.kind() == ModbusError::Kind::Exception)
            require(error.exceptionCode() != 0 && Rtu::crcOk(reply) && reply.size() == 5);
    }
    return 0;
}

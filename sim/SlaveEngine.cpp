// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/SlaveEngine.h"

#include "link/RtuCodec.h"
#include "model/RegisterMap.h"

namespace Project2::Sim {

// Takes one delimited frame through a chain of filters and, if it survives them, turns it into a
// reply. Silence, parsing, the slave address and the fault injector are checked in that order, and
// each early exit returns an empty Reply, which means nothing is sent. What is left goes through
// answer(), which picks the handler by function code; read() and writeSingle() then use the model
// and turn its refusals into Modbus exception replies. The counters follow the same path, so the
// place of each increment decides what it counts.
SlaveEngine::Reply SlaveEngine::handleFrame(std::span<const std::uint8_t> frame)
{
    // Counted ahead of the silence test, so this total keeps growing while the ballast is silent
    // and the other counters stand still.
    ++mStats.frames;
    if (mSilent)
        return {};
    const auto request = Rtu::parseRequestFrame(frame);
    if (!request) {
        ++mStats.broken;
        mModel.noteBrokenFrame();
        return {};
    }
    if (request->slave == 0) {
        // A broadcast write is carried out and never answered, as every slave on the bus
        // would otherwise talk at once.
        ++mStats.broadcasts;
        // A malformed broadcast, or one with another function, is still counted above but changes
        // nothing. The write goes straight to the model because writeSingle() would also build a
        // reply.
        if (request->function == Rtu::WriteSingleRegister && request->wellFormed) {
            const int reg = RegisterMap::FirstHoldingRegister + request->address;
            if (!mModel.write(reg, request->value))
                logWrite(reg, request->value);
        }
        return {};
    }
    if (request->slave != mModel.line().address) {
        ++mStats.foreign;
        return {};
    }
    // Asked only after the address checks, so broadcasts and frames for other slaves never reach
    // the fault injector. A dropped request adds to broken and not to requests.
    if (mFaults.dropRequest()) {
        // Damaged on its way: what arrives fails its CRC, so the ballast hears a broken frame.
        ++mStats.broken;
        mModel.noteBrokenFrame();
        return {};
    }

    ++mStats.requests;
    ++mStats.perFunction[request->function];
    mModel.noteValidRequest();

    Reply reply;
    // An injected exception replaces the call to answer(), so a write request refused this way
    // never reaches the model or the write log.
    if (const auto code = mFaults.exceptionInstead())
        reply.bytes = Rtu::buildExceptionReply(request->slave, request->function, *code);
    else
        reply.bytes = answer(request->slave, request->function, request->address, request->value,
                             request->wellFormed);
    // An exception reply carries the request's function code with the flag bit set, so a refused
    // 0x06 comes back as 0x86. The test has to precede corrupt(), which is handed the bytes and
    // may alter them.
    if (reply.bytes.size() >= 2 && (reply.bytes[1] & Rtu::ExceptionFlag) != 0)
        ++mStats.exceptions;
    reply.delay = mFaults.corrupt(reply.bytes);
    ++mStats.replies;
    return reply;
}

std::vector<std::uint8_t> SlaveEngine::answer(std::uint8_t slave, std::uint8_t function,
                                              std::uint16_t address, std::uint16_t value,
                                              bool wellFormed)
{
    auto refuse = [&](ModbusException e) {
        return Rtu::buildExceptionReply(slave, function, static_cast<std::uint8_t>(e));
    };
    // For the two read functions the value field is the register count; for a single write it is
    // the value to store.
    switch (function) {
    case Rtu::ReadHoldingRegisters:
    case Rtu::ReadInputRegisters:
        if (!wellFormed)
            return refuse(ModbusException::IllegalDataValue);
        return read(slave, function, address, value);
    case Rtu::WriteSingleRegister:
        if (!wellFormed)
            return refuse(ModbusException::IllegalDataValue);
        return writeSingle(slave, address, value);
    default:
        return refuse(ModbusException::IllegalFunction);
    }
}

std::vector<std::uint8_t> SlaveEngine::read(std::uint8_t slave, std::uint8_t function,
                                            std::uint16_t address, std::uint16_t count)
{
    // The order of the checks is Modbus's own: the count first, then the addresses.
    if (count < 1 || count > Rtu::MaxReadCount)
        return Rtu::buildExceptionReply(
            slave, function, static_cast<std::uint8_t>(ModbusException::IllegalDataValue));
    // The address in a request is an offset, and the function code selects the table it counts
    // from. The same address therefore names different registers under functions 3 and 4.
    const int base = function == Rtu::ReadInputRegisters ? RegisterMap::FirstInputRegister
                                                         : RegisterMap::FirstHoldingRegister;
    std::vector<std::uint16_t> values;
    if (const auto refused = mModel.read(base + address, count, values))
        return Rtu::buildExceptionReply(slave, function, static_cast<std::uint8_t>(*refused));
    return Rtu::buildReadReply(slave, function, values);
}

std::vector<std::uint8_t> SlaveEngine::writeSingle(std::uint8_t slave, std::uint16_t address,
                                                   std::uint16_t value)
{
    const int reg = RegisterMap::FirstHoldingRegister + address;
    if (const auto refused = mModel.write(reg, value))
        return Rtu::buildExceptionReply(slave, Rtu::WriteSingleRegister,
                                        static_cast<std::uint8_t>(*refused));
    // Reached only when the model accepted the write. The log receives the value as sent, not the
    // value the ballast stored.
    logWrite(reg, value);
    // The echo repeats the request, also when the ballast stored a corrected value (a level
    // above 100 % is kept as 100): the master reads the register back to see what it holds.
    return Rtu::buildWriteSingleReply(slave, address, value);
}

// Switching on starts from an empty log, even if it was on already; switching off keeps the
// entries, so takeWrites() can still collect them.
void SlaveEngine::setWriteLog(bool on)
{
    mLogWrites = on;
    if (on)
        mWrites.clear();
}

void SlaveEngine::logWrite(int registerNumber, std::uint16_t value)
{
    // Once the log is full, later writes are left out and the oldest are kept, until takeWrites()
    // empties it.
    if (mLogWrites && mWrites.size() < WriteLogLimit)
        mWrites.emplace_back(registerNumber, value);
}

std::vector<std::pair<int, std::uint16_t>> SlaveEngine::takeWrites()
{
    return std::exchange(mWrites, {});
}

std::string SlaveEngine::describeStats(const LineStats &line) const
{
    const auto &s = mStats;
    std::string out =
        "frames=" + std::to_string(s.frames) + " requests=" + std::to_string(s.requests) +
        " replies=" + std::to_string(s.replies) + " exceptions=" + std::to_string(s.exceptions) +
        " broken=" + std::to_string(s.broken) + " foreign=" + std::to_string(s.foreign) +
        " broadcasts=" + std::to_string(s.broadcasts);
    for (std::size_t fc = 0; fc < s.perFunction.size(); ++fc) {
        if (s.perFunction[fc] == 0)
            continue;
        char name[8];
        // The function code is printed in hexadecimal: function 6 gives fc06 and function 16 gives
        // fc10. The longest name, fcff, fits the buffer with its terminator.
        std::snprintf(name, sizeof name, "fc%02zx", fc);
        out += std::string(" ") + name + "=" + std::to_string(s.perFunction[fc]);
    }
    out += " gap-violations=" + std::to_string(line.gapViolations);
    out += " reply-lag-max-us=" + std::to_string(line.maxReplyLagUs);
    return out;
}

} // namespace Project2::Sim

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The simulator's request side: any frame is parsed, and answered with a well-formed reply, an
// exception or silence; never a crash, never a reply longer than a frame may be.
#include "FuzzInput.h"
#include "link/RtuCodec.h"
#include "sim/BallastModel.h"
#include "sim/FaultInjector.h"
#include "sim/SlaveEngine.h"

#include <cstdlib>

using namespace Project2;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input in(data, size);
    const std::uint8_t mode = in.byte();
    std::vector<std::uint8_t> frame(in.rest().begin(), in.rest().end());
    if (mode & 1)
        Rtu::appendCrc(frame); // past the CRC check into the parser and the slave behind it

    const auto request = Rtu::parseRequestFrame(frame);
    if (request)
        require(frame.size() >= 4 && Rtu::crcOk(frame));

    // One ballast for the whole run, as the simulator keeps one; a few requests may change it.
    static Sim::BallastModel model([] {
        Sim::ModelConfig config;
        config.jitter = false;
        return config;
    }());
    static Sim::FaultInjector faults(1);
    static Sim::SlaveEngine engine(model, faults);
    const auto reply = engine.handleFrame(frame);
    if (reply.bytes.empty())
        return 0;
    require(request.has_value());
    require(reply.bytes.size() <= Rtu::MaxFrameLength);
    require(Rtu::crcOk(reply.bytes));
    require(reply.bytes[0] == request->slave);
    // The function echoed, or with the exception flag; a request that already carries the flag
    // (no function has it) is refused as an illegal function with the same byte.
    require((reply.bytes[1] | Rtu::ExceptionFlag) == (request->function | Rtu::ExceptionFlag));
    if (reply.bytes[1] & Rtu::ExceptionFlag)
        require(reply.bytes.size() == Rtu::ExceptionReplyLength);
    return 0;
}

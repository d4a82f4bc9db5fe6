// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/link/OurReads.h"

#include "link/LinkTiming.h"
#include "link/VexoModbusClass.h"
#include "tests/support/SimProcess.h"

#include <chrono>
#include <stdexcept>
#include <vector>

namespace Project2::Bench {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

// The window's own timeout for the rate, so that the link is measured as it is used.
int responseTimeoutMs(int baud)
{
    return ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(baud));
}

void openLink(VexoModbusClass &link, const std::string &port, const WireTime &line)
{
    link.SerialPort = port;
    link.Baudrate = line.baud;
    link.Parity = line.bitsPerCharacter == 11 ? SerialParity::Even : SerialParity::None;
    link.StopBits = SerialStopBits::One;
    link.UnitIdentifier = SimAddress;
    link.ConnectionTimeout = responseTimeoutMs(line.baud);
    link.NumberOfRetries = 1;
    link.Connect();
}

ReadSamples measureOurReads(Test::SimProcess &sim, const WireTime &line, int repetitions)
{
    VexoModbusClass link;
    openLink(link, sim.path(), line);
    // The first request after opening waits for the line to fall silent: not a usual read.
    link.ReadWorkAnalogInputRegisters();
    link.ReadWorkHoldingRegisters();
    if (!link.bWorkAnalogInputRegisterIsRead || !link.bWorkHoldingInputRegisterIsRead)
        throw std::runtime_error("the first block reads failed: " + describe(link.Status()));

    ReadSamples times;
    auto &input = times.inputMs;
    auto &holding = times.holdingMs;
    const SimCounters before = readSimCounters(sim);
    for (int i = 0; i < repetitions; ++i) {
        auto start = Clock::now();
        link.ReadWorkAnalogInputRegisters();
        input.push_back(msSince(start));
        start = Clock::now();
        link.ReadWorkHoldingRegisters();
        holding.push_back(msSince(start));
        times.failures += !link.bWorkAnalogInputRegisterIsRead;
        times.failures += !link.bWorkHoldingInputRegisterIsRead;
    }
    times.counters = readSimCounters(sim) - before;
    link.Disconnect();
    return times;
}

} // namespace Project2::Bench

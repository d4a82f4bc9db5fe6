#include "bench/link/OurReads.h"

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

int responseTimeoutMs(int baud)
{
    switch (baud) {
    case 1200:
        return 2500;
    case 2400:
        return 1250;
    case 4800:
        return 750;
    case 38400:
    case 57600:
    case 76800:
    case 115200:
        return 250;
    default:
        return 500;
    }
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
        throw std::runtime_error("the first block reads failed: " + link.StatusString());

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

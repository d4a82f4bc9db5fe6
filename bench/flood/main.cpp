// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-bench-flood: the memory a gateway that babbles without end costs. The client, with the
// frame tap and a frame log attached, asks the simulator through a gateway on loopback that
// sends zeros as fast as it is read; requests go on in a loop for the flood's length. Measured:
// the peak resident memory above the level before the flood, the longest request, and whether
// the first request after the flood is answered.
//
//   vexo-bench-flood [--quick] [--seconds N]
//
// Rows of the benchmark table on standard output (bench/run --only flood), details on standard
// error.
#include "bench/support/Table.h"
#include "link/FrameLog.h"
#include "link/ModbusClient.h"
#include "tests/support/BabblingGateway.h"
#include "tests/support/SimProcess.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace Project2;
using Project2::Test::BabblingGateway;
using Project2::Test::SimLine;
using Project2::Test::SimProcess;

namespace {

using Clock = std::chrono::steady_clock;

// Peak resident memory grows by less than this while the flood lasts.
constexpr double TargetGrowthMb = 16;

long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// The peak starts again from what is resident now (Linux 4.0 and later).
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Flood
{
    double growthMb = 0;
    double babbledMb = 0;
    double longestRequestMs = 0;
    int requests = 0;
    bool answeredAfter = false;
};

bool read(ModbusClient &client)
{
    try {
        client.ReadInputRegisters(0, 42);
        return true;
    } catch (const ModbusError &) {
        return false;
    }
}

Flood flood(SimLine line, double seconds)
{
    SimProcess sim(line, {"--no-jitter"});
    BabblingGateway gateway(sim.path());
    ModbusClient client;
    FrameLog log;
    client.SerialPort = gateway.address();
    client.UnitIdentifier = 100;
    client.ConnectionTimeout = 300;
    client.NumberOfRetries = 0;
    client.Connect();
    client.setFrameObserver(&log);
    read(client);

    Flood result;
    const long before = statusKb("VmRSS:");
    resetPeak();
    gateway.babble({0});
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        const auto start = Clock::now();
        read(client);
        ++result.requests;
        result.longestRequestMs =
            std::max(result.longestRequestMs,
                     std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    result.growthMb = static_cast<double>(statusKb("VmHWM:") - before) / 1024.0;
    result.babbledMb = static_cast<double>(gateway.babbled()) / 1e6;
    gateway.quiet();
    result.answeredAfter = read(client);
    client.setFrameObserver(nullptr);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    double seconds = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick")
            seconds = 1;
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = std::stod(argv[++i]);
        else {
            std::fprintf(stderr, "usage: vexo-bench-flood [--quick] [--seconds N]\n");
            return 1;
        }
    }
    for (const SimLine line : {SimLine::Tcp, SimLine::Mbap}) {
        const Flood f = flood(line, seconds);
        const char *scheme = line == SimLine::Tcp ? "tcp://" : "mbap://";
        std::fprintf(stderr,
                     "flood %s: %d requests, longest %.0f ms, %.0f MB babbled, peak RSS %+.1f "
                     "MB, next request %s\n",
                     scheme, f.requests, f.longestRequestMs, f.babbledMb, f.growthMb,
                     f.answeredAfter ? "answered" : "FAILED");
        char condition[160];
        std::snprintf(condition, sizeof condition,
                      "%s gateway sending zeros for %.0f s, requests in a loop, tap on", scheme,
                      seconds);
        char measured[64];
        std::snprintf(measured, sizeof measured, "peak RSS %+.1f MB", f.growthMb);
        char reference[96];
        std::snprintf(reference, sizeof reference, "%.0f MB babbled, longest request %.0f ms",
                      f.babbledMb, f.longestRequestMs);
        const bool met = f.growthMb < TargetGrowthMb && f.answeredAfter;
        Bench::printRow(
            {"flood", condition, measured, reference, "-",
             "< " + std::to_string(static_cast<int>(TargetGrowthMb)) + " MB, next request answered",
             Bench::verdict(met)});
    }
    return 0;
}

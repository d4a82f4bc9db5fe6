// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The recorder's cost: per exchange pass on the exchange thread, and the memory of a full
// 8-hour ring. Rows for bench/run ("recorder").
//   vexo-bench-record [--quick] [--sim PATH]
#include "bench/support/Stats.h"
#include "bench/support/Table.h"
#include "link/ExchangePass.h"
#include "link/VexoModbusClass.h"
#include "record/LinkRecorder.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SimProcess.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace Project2::Bench {
namespace {

using Clock = std::chrono::steady_clock;

// VmRSS of this process, in MiB.
double rssMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

std::string mib(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", value);
    return text;
}

std::string us(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f us", value);
    return text;
}

int run(bool quick, const std::string &simPath)
{
    // A link whose block images hold what the simulator reports, as after any good pass.
    Test::SimProcess sim(std::vector<std::string>{}, simPath);
    VexoModbusClass link;
    link.SerialPort = sim.path();
    link.UnitIdentifier = 100;
    link.ConnectionTimeout = 500;
    link.Connect();
    link.bConnectStatus = true;
    RunExchangePass(link);
    if (!link.bConnectStatus) {
        std::fprintf(stderr, "vexo-bench-record: no good pass against the simulator\n");
        return 1;
    }

    const double rssBefore = rssMiB();
    Record::Recorder recorder;
    Record::LinkRecorder hook(recorder, "vexo-bench-record");
    // 8 hours of passes, each timed: what the exchange thread pays after every pass.
    const std::size_t passes = quick ? 20'000 : Record::Recorder::DefaultCapacity;
    std::vector<double> costs;
    costs.reserve(passes);
    for (std::size_t i = 0; i < passes; ++i) {
        const auto start = Clock::now();
        hook.passEnded(link, true);
        costs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    const double rssAfter = rssMiB();
    const std::size_t ringBytes = recorder.read([](const Record::SampleRing &ring, const auto &,
                                                   const auto &) { return ring.memoryBytes(); });

    const double cost = median(costs);
    // Time and wall clock, status, one 16-bit register per series.
    const std::size_t bytesPerSample = 8 + 8 + 1 + 2 * Record::SeriesCount;
    printRow({"recorder",
              "cost per pass on the exchange thread (sample from the block images, "
              "change detection), median of " +
                  std::to_string(passes),
              us(cost), "p99 " + us(percentile(costs, 99)), "-", "<= 20 us", verdict(cost <= 20)});
    printRow({"recorder",
              "memory of the 8-hour ring (" + std::to_string(Record::Recorder::DefaultCapacity) +
                  " samples, " + std::to_string(Record::SeriesCount) + " series)",
              mib(ringBytes / 1048576.0),
              std::to_string(bytesPerSample) + " bytes a sample: " +
                  mib(bytesPerSample * Record::Recorder::DefaultCapacity / 1048576.0),
              "-", "<= 24 MiB", verdict(ringBytes <= 24 * 1048576)});
    printRow({"recorder",
              "RSS after feeding " + std::to_string(passes) + " passes" +
                  (quick ? " (quick: not 8 h)" : " (8 h)"),
              mib(rssAfter), "before the ring " + mib(rssBefore), "-", "< 120 MiB",
              verdict(rssAfter < 120)});
    return 0;
}

} // namespace
} // namespace Project2::Bench

int main(int argc, char *argv[])
{
    bool quick = false;
    std::string sim = Project2::Test::simProgram();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--sim") == 0 && i + 1 < argc)
            sim = argv[++i];
        else {
            std::fprintf(stderr, "usage: vexo-bench-record [--quick] [--sim PATH]\n");
            return 1;
        }
    }
    return Project2::Bench::run(quick, sim);
}

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The recorder's cost: per exchange pass on the exchange thread, and the memory of 8 hours, for
// the window's ballast and for every ballast of a line as the overview records them. Rows for
// bench/run ("recorder").
//   vexo-bench-record [--quick] [--sim PATH]
//
// The memory of a compact ring depends on what the values do, so it is measured on real
// samples: real exchange passes against the simulator with its measurement noise, paced as the
// exchange loop paces them (and real rounds of the overview's reader over a plant of twelve),
// repeated to fill 8 hours, their times carried on by the period they had.
#include "bench/support/Stats.h"
#include "bench/support/Table.h"
#include "link/ExchangePass.h"
#include "link/VexoModbusClass.h"
#include "record/LinkRecorder.h"
#include "session/BusRecorder.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SimProcess.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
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

std::string mb(double bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    return text;
}

std::string us(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f us", value);
    return text;
}

std::string perSample(double bytes, std::size_t samples)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f bytes a sample, %.3f a value", bytes / samples,
                  bytes / samples / Record::SeriesCount);
    return text;
}

VexoModbusClass &connect(VexoModbusClass &link, const Test::SimProcess &sim, int address)
{
    link.SerialPort = sim.path();
    link.Baudrate = 115200;
    link.UnitIdentifier = address;
    link.ConnectionTimeout = 500;
    link.Connect();
    link.bConnectStatus = true;
    return link;
}

std::vector<Record::Sample> samplesOf(const Record::Recorder &recorder)
{
    return recorder.read([](const Record::SampleRing &ring, const auto &, const auto &) {
        std::vector<Record::Sample> out;
        for (std::size_t i = 0; i < ring.size(); ++i)
            out.push_back(ring.sample(i));
        return out;
    });
}

// `real` over and over until `count` samples, each repetition later by the span it covered.
class Replay
{
public:
    explicit Replay(std::vector<Record::Sample> real)
        : mReal(std::move(real))
        , mPeriod((mReal.back().timeMs - mReal.front().timeMs) / std::int64_t(mReal.size() - 1))
        , mSpan(mReal.back().timeMs - mReal.front().timeMs + mPeriod)
    {}
    Record::Sample operator()(std::size_t n) const
    {
        Record::Sample s = mReal[n % mReal.size()];
        const std::int64_t shift = static_cast<std::int64_t>(n / mReal.size()) * mSpan;
        s.timeMs += shift;
        s.wallMs += shift;
        return s;
    }
    std::int64_t periodMs() const { return mPeriod; }

private:
    std::vector<Record::Sample> mReal;
    std::int64_t mPeriod;
    std::int64_t mSpan;
};

// Passes as the exchange loop runs them (the loop's 100 ms pause between), recorded as the
// window records them.
std::vector<Record::Sample> realPasses(const std::string &simPath, std::size_t passes)
{
    Test::SimProcess sim({"--line-timing", "--baud", "115200"}, simPath);
    VexoModbusClass link;
    connect(link, sim, 100);
    Record::Recorder recorder;
    Record::LinkRecorder hook(recorder, "vexo-bench-record");
    for (std::size_t i = 0; i < passes; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        RunExchangePass(link);
        hook.passEnded(link, true);
    }
    return samplesOf(recorder);
}

// Rounds of the overview's reader over a plant of twelve, at its pace.
std::vector<std::vector<Record::Sample>> realRounds(const std::string &simPath, std::size_t rounds)
{
    Test::SimProcess sim({"--plant", "--line-timing", "--baud", "115200"}, simPath);
    VexoModbusClass line;
    connect(line, sim, 1);
    Record::SessionInfo info;
    info.tool = "vexo-bench-record";
    info.port = sim.path();
    info.baudrate = 115200;
    BusRecorder recorder(info);
    BusPoller::Options options;
    options.timeoutMs = 200;
    options.roundPeriod = BusRecorder::DefaultRoundPeriod;
    std::vector<int> addresses;
    for (int a = 1; a <= 12; ++a)
        addresses.push_back(a);
    BusPoller poller(line, addresses, options);
    poller.setTurnObserver([&](const PolledBallast &b) { recorder.recordTurn(b); });
    for (std::size_t r = 0; r < rounds; ++r) {
        const auto next = Clock::now() + options.roundPeriod;
        poller.round();
        std::this_thread::sleep_until(next);
    }
    std::vector<std::vector<Record::Sample>> out;
    for (const auto &r : recorder.recordings())
        out.push_back(samplesOf(*r.recorder));
    return out;
}

std::size_t ringBytes(const Record::Recorder &recorder)
{
    return recorder.read([](const Record::SampleRing &ring, const auto &, const auto &) {
        return ring.memoryBytes();
    });
}

// What the exchange thread pays after every pass, for 8 hours of passes.
void costPerPass(const std::string &simPath, bool quick)
{
    Test::SimProcess sim(std::vector<std::string>{}, simPath);
    VexoModbusClass link;
    connect(link, sim, 100);
    RunExchangePass(link);
    if (!link.bConnectStatus)
        throw std::runtime_error("no good pass against the simulator");
    Record::Recorder recorder;
    Record::LinkRecorder hook(recorder, "vexo-bench-record");
    const std::size_t passes = quick ? 20'000 : Record::Recorder::DefaultCapacity;
    std::vector<double> costs;
    costs.reserve(passes);
    for (std::size_t i = 0; i < passes; ++i) {
        const auto start = Clock::now();
        hook.passEnded(link, true);
        costs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    const double cost = median(costs);
    printRow({"recorder",
              "cost per pass on the exchange thread (sample from the block images, "
              "change detection), median of " +
                  std::to_string(passes),
              us(cost), "p99 " + us(percentile(costs, 99)), "-", "<= 1 us", verdict(cost <= 1)});
}

// Appending real samples to the ring, the sealing of a chunk every ChunkSamples included.
void appendCost(const Replay &replay, bool quick)
{
    const std::size_t count = quick ? 20'000 : Record::Recorder::DefaultCapacity;
    Record::SampleRing ring(Record::Recorder::DefaultCapacity);
    std::vector<double> costs;
    costs.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        const Record::Sample s = replay(n);
        const auto start = Clock::now();
        ring.append(s);
        costs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::vector<double> seals;
    for (std::size_t n = Record::ChunkSamples - 1; n < count; n += Record::ChunkSamples)
        seals.push_back(costs[n]);
    printRow({"recorder",
              "one real sample into the compact ring, median of " + std::to_string(count),
              us(median(costs)),
              "p99.9 " + us(percentile(costs, 99.9)) + "; sealing a chunk (every " +
                  std::to_string(Record::ChunkSamples) + ") median " + us(median(seals)) +
                  ", max " + us(percentile(seals, 100)),
              "-", "-", "-"});
}

void windowRing(const Replay &replay)
{
    const std::size_t capacity = Record::Recorder::DefaultCapacity;
    Record::Recorder recorder;
    for (std::size_t n = 0; n < capacity; ++n)
        recorder.append(replay(n));
    const double bytes = static_cast<double>(ringBytes(recorder));
    const std::size_t plainBytes = (8 + 8 + 1 + 2 * Record::SeriesCount) * capacity;
    printRow({"recorder",
              "memory of the window's 8-hour ring (" + std::to_string(capacity) + " real passes, " +
                  std::to_string(Record::SeriesCount) + " series, period " +
                  std::to_string(replay.periodMs()) + " ms)",
              mib(bytes / 1048576.0),
              perSample(bytes, capacity) + "; as they came " + mib(plainBytes / 1048576.0), "-",
              "-", "-"});
}

// Twelve rings of the window's kind (every series, a pass every ~120 ms): the most that twelve
// ballasts' 8 hours can take.
void twelveWindowRings(const Replay &replay)
{
    const std::size_t capacity = Record::Recorder::DefaultCapacity;
    const double before = rssMiB();
    std::vector<std::unique_ptr<Record::Recorder>> recorders;
    double bytes = 0;
    for (int b = 0; b < 12; ++b) {
        auto recorder = std::make_unique<Record::Recorder>();
        // Each ballast its own stretch of the real passes, so that none shares another's chunks.
        for (std::size_t n = 0; n < capacity; ++n)
            recorder->append(replay(n + static_cast<std::size_t>(b) * 37));
        bytes += static_cast<double>(ringBytes(*recorder));
        recorders.push_back(std::move(recorder));
    }
    const double grown = (rssMiB() - before) * 1048576.0;
    printRow({"recorder",
              "12 ballasts x 8 h, every series at the window's pace (12 x " +
                  std::to_string(capacity) + " samples)",
              mb(bytes), "RSS grew " + mb(grown), "-", "<= 64 MB",
              verdict(bytes <= 64e6 && grown <= 64e6)});
}

// The overview's recordings: twelve ballasts of a plant, the compact block each, a round every
// 500 ms for 8 hours.
void overviewRecordings(const std::vector<std::vector<Record::Sample>> &rounds)
{
    const double before = rssMiB();
    std::vector<std::unique_ptr<Record::Recorder>> recorders;
    double bytes = 0;
    for (const auto &real : rounds) {
        const Replay replay(real);
        auto recorder = std::make_unique<Record::Recorder>(BusRecorder::DefaultCapacity);
        for (std::size_t n = 0; n < BusRecorder::DefaultCapacity; ++n)
            recorder->append(replay(n));
        bytes += static_cast<double>(ringBytes(*recorder));
        recorders.push_back(std::move(recorder));
    }
    const double grown = (rssMiB() - before) * 1048576.0;
    printRow({"recorder",
              "overview: " + std::to_string(rounds.size()) + " ballasts x 8 h of real rounds (" +
                  std::to_string(BusRecorder::DefaultCapacity) + " samples each)",
              mb(bytes),
              "RSS grew " + mb(grown) + "; " +
                  perSample(bytes, rounds.size() * BusRecorder::DefaultCapacity),
              "-", "<= 64 MB", verdict(bytes <= 64e6 && grown <= 64e6)});
}

int run(bool quick, const std::string &simPath)
{
    costPerPass(simPath, quick);
    std::fprintf(stderr, "vexo-bench-record: real passes and rounds against the simulator\n");
    const Replay passes(realPasses(simPath, quick ? 40 : 600));
    appendCost(passes, quick);
    windowRing(passes);
    twelveWindowRings(passes);
    overviewRecordings(realRounds(simPath, quick ? 6 : 60));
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
    try {
        return Project2::Bench::run(quick, sim);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vexo-bench-record: %s\n", e.what());
        return 1;
    }
}

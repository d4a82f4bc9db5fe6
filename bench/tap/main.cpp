// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-bench-tap: what the frame tap costs. Exchange passes over the device link against
// vexo-sim --line-timing, alternating between no observer and a FrameLog attached, timed on
// the wall clock and on the thread's CPU clock; the capture of one frame on its own; and the
// memory a full FrameLog holds.
//
//   vexo-bench-tap [--quick] [--repetitions N] [--baud N]
//
// Rows of the benchmark table on standard output (bench/run --only tap), details on standard
// error.
#include "bench/support/Table.h"
#include "link/ExchangePass.h"
#include "link/FrameDecoder.h"
#include "link/FrameLog.h"
#include "link/LinkTiming.h"
#include "link/RtuCodec.h"
#include "link/VexoModbusClass.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SimProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <string>
#include <thread>
#include <vector>

using namespace Project2;

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuMs()
{
    // This clock advances only while the calling thread runs, so time it spends blocked on the
    // line is left out, and so is the work of other threads.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // An even count takes the upper of the two middle values, v[2] of 4, with no averaging. No
    // samples give 0.
    return v.empty() ? 0 : v[v.size() / 2];
}

double mean(const std::vector<double> &v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    // No samples give 0 instead of a division by zero.
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Milliseconds, one entry per pass in each vector. timedPass appends to both, so equal indexes
// belong to the same pass.
struct Samples
{
    std::vector<double> wall, cpu;
};

void timedPass(VexoModbusClass &link, Samples &s)
{
    // The CPU interval encloses the wall interval, so it also holds the clock reads and the first
    // push_back. Passes with and without the observer carry this same small extra.
    const double cpu = threadCpuMs();
    const auto start = Clock::now();
    RunExchangePass(link);
    s.wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    s.cpu.push_back(threadCpuMs() - cpu);
}

// A typical pass's frames: the two block reads with their answers.
std::vector<LineFrame> typicalFrames()
{
    // The sizes have to agree with the register counts in the two requests: 42 for function 4 and
    // 46 for function 3.
    std::vector<std::uint16_t> in(42, 1234), hold(46, 4321);
    // Each request is decoded before its answer because decodeAnswer takes the decoded request as
    // context.
    const auto r1 = FrameDecoder::decodeRequest(Rtu::buildReadRequest(100, 4, 0, 42));
    const auto r2 = FrameDecoder::decodeRequest(Rtu::buildReadRequest(100, 3, 0, 46));
    return {r1, FrameDecoder::decodeAnswer(Rtu::buildReadReply(100, 4, in), r1), r2,
            FrameDecoder::decodeAnswer(Rtu::buildReadReply(100, 3, hold), r2)};
}

std::string format(const char *pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

void memoryOfAFullLog()
{
    // Built before the first heap reading, so that the sample frames themselves are not counted as
    // the log's memory.
    const auto frames = typicalFrames();
    const std::size_t before = mallinfo2().uordblks;
    // Allocated with new so that the object itself is in the heap difference too, not only what it
    // allocates.
    auto *log = new FrameLog();
    for (std::size_t i = 0; i < FrameLog::DefaultCapacity; ++i)
        log->frameCaptured(frames[i % frames.size()]);
    // Read before the row is put together, since its strings may allocate as well.
    const double bytes = static_cast<double>(mallinfo2().uordblks - before);
    Bench::printRow({"tap",
                     "frame log full, " + std::to_string(log->size()) +
                         " frames of a typical pass (kept once the line view is opened)",
                     format("%.1f MB", bytes / 1e6),
                     format("%.0f bytes a frame", bytes / static_cast<double>(log->size())), "-",
                     "-", "-"});
    // Freed before the next baseline is read; freeing it later would pull the second difference
    // down by the size of the first log.
    delete log;

    // The window's log before its line view is opened: counts, no frames.
    const std::size_t quietBefore = mallinfo2().uordblks;
    // This log sits on the stack, so the difference shows only the heap memory it takes, without
    // the object's own size. The false is what sets it apart from the log above.
    FrameLog quiet(FrameLog::DefaultCapacity, false);
    for (std::size_t i = 0; i < FrameLog::DefaultCapacity; ++i)
        quiet.frameCaptured(frames[i % frames.size()]);
    const double quietBytes = static_cast<double>(mallinfo2().uordblks - quietBefore);
    Bench::printRow({"tap", "frame log, line view never opened, after the same frames",
                     format("%.1f kB", quietBytes / 1e3),
                     std::to_string(quiet.statistics().requests) + " requests counted, " +
                         std::to_string(quiet.size()) + " frames kept",
                     "-", "-", "-"});
}

void captureCost()
{
    // Request and raw reply are prepared once, outside the timed loop, which leaves only decoding
    // the answer and storing it in the figure.
    const auto request = FrameDecoder::decodeRequest(Rtu::buildReadRequest(100, 3, 0, 46));
    const auto reply = Rtu::buildReadReply(100, 3, std::vector<std::uint16_t>(46, 7));
    FrameLog log;
    // The row's text below spells this count out as 200000, so the two have to change together.
    constexpr int N = 200'000;
    const auto start = Clock::now();
    for (int i = 0; i < N; ++i)
        log.frameCaptured(FrameDecoder::decodeAnswer(reply, request));
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    Bench::printRow({"tap", "capture of one 46-register answer (decode + store), mean of 200000",
                     format("%.2f us", us / N), "-", "-", "-", "-"});
}

} // namespace

int main(int argc, char **argv)
{
    int repetitions = 200;
    int baud = 115200;
    // Options apply in order and the last one wins: "--quick --repetitions 50" runs 50 pairs.
    // Unknown arguments, and an option that lacks its value, are passed over silently.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quick"))
            repetitions = 20;
        else if (!std::strcmp(argv[i], "--repetitions") && i + 1 < argc)
            repetitions = std::stoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--baud") && i + 1 < argc)
            baud = std::stoi(argv[++i]);
    }
    std::fprintf(stderr, "tap: capture cost, a full log, %d pairs of passes at %d baud\n",
                 repetitions, baud);
    // These two measurements need neither simulator nor link and finish before either exists.
    captureCost();
    memoryOfAFullLog();

    // The simulator gets the same baud rate as the link below, and 10 bits a character to agree
    // with the 8N1 in the row labels.
    Test::SimProcess sim(
        {"--baud", std::to_string(baud), "--line-timing", "--char-bits", "10", "--seed", "1"},
        Test::simProgram());
    VexoModbusClass link;
    link.SerialPort = sim.path();
    link.Baudrate = baud;
    link.UnitIdentifier = 100;
    // The timeout follows the baud rate, as a slower line needs longer to carry the same answer.
    link.ConnectionTimeout = ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(baud));
    link.NumberOfRetries = 1;
    link.Connect();
    RunExchangePass(link); // reads the identity texts: not a usual pass
    // One log serves all the observed passes, so it goes on filling through the run and is not
    // fresh for each pass.
    FrameLog log;
    Samples without, with;
    // Taking turns spreads a slow drift in the machine's load over both sets of samples, where two
    // separate blocks would put it into one of them.
    for (int i = 0; i < repetitions; ++i) {
        // The pause and the switch of observer stay outside timedPass and so outside the figures.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        link.setFrameObserver(nullptr);
        timedPass(link, without);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        link.setFrameObserver(&log);
        timedPass(link, with);
    }
    // The log is declared after the link and therefore destroyed first; detaching it keeps the
    // link from holding a pointer to a dead observer.
    link.setFrameObserver(nullptr);
    link.Disconnect();
    const std::string at =
        std::to_string(baud) + " 8N1, " + std::to_string(repetitions) + " passes each, alternating";
    // The ratio is observed over unobserved: 1.000 means no measurable cost, 1.050 five percent
    // more.
    Bench::printRow({"tap", "exchange pass, frame log attached, median wall, " + at,
                     Bench::formatMs(median(with.wall)),
                     "no observer " + Bench::formatMs(median(without.wall)),
                     Bench::formatRatio(median(with.wall) / median(without.wall)), "-", "-"});
    Bench::printRow({"tap", "exchange pass, frame log attached, mean thread CPU, " + at,
                     Bench::formatMs(mean(with.cpu)),
                     "no observer " + Bench::formatMs(mean(without.cpu)),
                     Bench::formatRatio(mean(with.cpu) / mean(without.cpu)), "-", "-"});
    std::fprintf(stderr, "tap: %llu frames captured\n",
                 static_cast<unsigned long long>(log.lastSequence()));
    return 0;
}

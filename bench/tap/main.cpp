// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-bench-tap: what the frame tap costs. Exchange passes over the device link against
// vexo-sim --line-timing, alternating between no observer and a FrameLog attached, timed on
// the wall clock and on the thread's CPU clock; the capture of one frame on its own; and the
// memory a full FrameLog holds.
//
//   vexo-bench-tap [--repetitions N] [--baud N]
#include "link/ExchangePass.h"
#include "link/FrameDecoder.h"
#include "link/FrameLog.h"
#include "link/LinkTiming.h"
#include "link/RtuCodec.h"
#include "link/VexoModbusClass.h"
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
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double mean(const std::vector<double> &v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

struct Samples
{
    std::vector<double> wall, cpu;
};

void timedPass(VexoModbusClass &link, Samples &s)
{
    const double cpu = threadCpuMs();
    const auto start = Clock::now();
    RunExchangePass(link);
    s.wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    s.cpu.push_back(threadCpuMs() - cpu);
}

// A typical pass's frames: the two block reads with their answers.
std::vector<LineFrame> typicalFrames()
{
    std::vector<std::uint16_t> in(42, 1234), hold(46, 4321);
    const auto r1 = FrameDecoder::decodeRequest(Rtu::buildReadRequest(100, 4, 0, 42));
    const auto r2 = FrameDecoder::decodeRequest(Rtu::buildReadRequest(100, 3, 0, 46));
    return {r1, FrameDecoder::decodeAnswer(Rtu::buildReadReply(100, 4, in), r1), r2,
            FrameDecoder::decodeAnswer(Rtu::buildReadReply(100, 3, hold), r2)};
}

void memoryOfAFullLog()
{
    const auto frames = typicalFrames();
    const std::size_t before = mallinfo2().uordblks;
    {
        auto *log = new FrameLog();
        for (std::size_t i = 0; i < FrameLog::DefaultCapacity; ++i)
            log->frameCaptured(frames[i % frames.size()]);
        const std::size_t after = mallinfo2().uordblks;
        std::printf("frame log, %zu frames of a typical pass: %.1f MB (%.0f bytes a frame)\n",
                    log->size(), static_cast<double>(after - before) / 1e6,
                    static_cast<double>(after - before) / static_cast<double>(log->size()));
        delete log;
    }
}

void captureCost()
{
    const auto request = FrameDecoder::decodeRequest(Rtu::buildReadRequest(100, 3, 0, 46));
    const auto reply = Rtu::buildReadReply(100, 3, std::vector<std::uint16_t>(46, 7));
    FrameLog log;
    constexpr int N = 200'000;
    const auto start = Clock::now();
    for (int i = 0; i < N; ++i)
        log.frameCaptured(FrameDecoder::decodeAnswer(reply, request));
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    std::printf("capture of one 46-register answer (decode + log): %.2f us\n", us / N);
}

} // namespace

int main(int argc, char **argv)
{
    int repetitions = 200;
    int baud = 115200;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--repetitions"))
            repetitions = std::stoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--baud"))
            baud = std::stoi(argv[i + 1]);
    }
    captureCost();
    memoryOfAFullLog();

    Test::SimProcess sim(
        {"--baud", std::to_string(baud), "--line-timing", "--char-bits", "10", "--seed", "1"},
        VEXO_SIM_PATH);
    VexoModbusClass link;
    link.SerialPort = sim.path();
    link.Baudrate = baud;
    link.UnitIdentifier = 100;
    link.ConnectionTimeout = ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(baud));
    link.NumberOfRetries = 1;
    link.Connect();
    RunExchangePass(link); // reads the identity texts: not a usual pass
    FrameLog log;
    Samples without, with;
    for (int i = 0; i < repetitions; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        link.setFrameObserver(nullptr);
        timedPass(link, without);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        link.setFrameObserver(&log);
        timedPass(link, with);
    }
    link.setFrameObserver(nullptr);
    link.Disconnect();
    std::printf("exchange pass at %d baud, %d passes each, alternating:\n", baud, repetitions);
    std::printf("  no observer:    median %.3f ms wall, mean %.4f ms CPU\n", median(without.wall),
                mean(without.cpu));
    std::printf("  frame log:      median %.3f ms wall, mean %.4f ms CPU\n", median(with.wall),
                mean(with.cpu));
    std::printf("  frames captured: %llu\n", static_cast<unsigned long long>(log.lastSequence()));
    return 0;
}

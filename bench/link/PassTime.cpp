// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/link/PassTime.h"

#include "bench/link/NullExchange.h"
#include "bench/link/OurReads.h"
#include "bench/support/Stats.h"
#include "link/ExchangeLoop.h"
#include "link/ExchangePass.h"
#include "link/VexoModbusClass.h"
#include "model/AccessCodes.h"
#include "model/RegisterMap.h"
#include "record/LinkRecorder.h"
#include "record/Recorder.h"
#include "tests/support/SimProcess.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Project2::Bench {

namespace {

using Clock = std::chrono::steady_clock;

// Values the ballast takes from every cell of the write list: super-service login first (the
// list's first cell), the two commands with their codes, every setting as it stands. A refused
// write would hold back the rest of the list and time less than a full pass.
void putWholeWriteList()
{
    for (VexoDataClass *cell : RegisterMap::WriteList) {
        std::uint16_t value = 0;
        if (cell == &InputServiceLogin)
            value = AccessCodes::SuperService;
        else if (cell == &CommandResetLampResource)
            value = AccessCodes::ResetLampResource;
        else if (cell == &CommandResetMaxPoints)
            value = AccessCodes::ResetMaxPoints;
        else if (!cell->GetValue(value))
            throw std::runtime_error("cell " + std::to_string(cell->GetAddress()) +
                                     " has no value to send back");
        cell->PutValue(value);
    }
}

bool anyPending()
{
    for (const VexoDataClass *cell : RegisterMap::WriteList)
        if (cell->IsPending())
            return true;
    return false;
}

double timedPass(VexoModbusClass &link, int &failures)
{
    const auto start = Clock::now();
    RunExchangePass(link);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!link.bConnectStatus || anyPending())
        ++failures;
    return ms;
}

// The null pair's pass: the same requests and replies, nothing else.
double nullPass(NullPair &pair, int writes)
{
    double ms = 0;
    for (int i = 0; i < writes; ++i)
        ms += pair.exchange(WriteSingleBytes);
    ms += pair.exchange(readReplyBytes(static_cast<std::size_t>(RegisterMap::InputBlock.count)));
    ms += pair.exchange(readReplyBytes(static_cast<std::size_t>(RegisterMap::HoldingBlock.count)));
    return ms;
}

} // namespace

PassTimes measurePasses(Test::SimProcess &sim, const WireTime &line, int repetitions, bool nullPair)
{
    std::optional<NullPair> pair;
    if (nullPair)
        pair.emplace(line); // before the link is open, so its child holds no copy of the port
    VexoModbusClass link;
    openLink(link, sim.path(), line);
    // The first pass also reads the identity texts: not a usual pass.
    RunExchangePass(link);
    if (!link.bConnectStatus)
        throw std::runtime_error("the first exchange pass failed: " + describe(link.Status()));

    const double blocks =
        line.exchangeLimitMs(ReadRequestBytes, readReplyBytes(static_cast<std::size_t>(
                                                   RegisterMap::InputBlock.count))) +
        line.exchangeLimitMs(ReadRequestBytes, readReplyBytes(static_cast<std::size_t>(
                                                   RegisterMap::HoldingBlock.count)));
    // A pass starts after the loop's pause, so the line is already silent before its first
    // request: that one t3.5 is not the pass's.
    PassTimes times;
    times.repetitions = repetitions;
    times.idleLimitMs = blocks - line.gapMs();
    times.allWritesLimitMs =
        times.idleLimitMs + static_cast<double>(RegisterMap::WriteList.size()) *
                                line.exchangeLimitMs(WriteSingleBytes, WriteSingleBytes);

    std::vector<double> idle, allWrites, nullIdle, nullAllWrites, recordedIdle, recordedAllWrites;
    Record::Recorder recorder; // the window's: its 8-hour ring reserved from the start
    Record::LinkRecorder hook(recorder, "vexo-bench-link");
    const int writes = static_cast<int>(RegisterMap::WriteList.size());
    const SimCounters before = readSimCounters(sim);
    // Each pass comes after the exchange loop's pause, as it does in the tool.
    const auto pause = [] { std::this_thread::sleep_for(ExchangeLoop::DefaultPause); };
    for (int i = 0; i < repetitions; ++i) {
        pause();
        idle.push_back(timedPass(link, times.failures));
        putWholeWriteList();
        pause();
        allWrites.push_back(timedPass(link, times.failures));
        if (!pair)
            continue;
        pause();
        nullIdle.push_back(nullPass(*pair, 0));
        pause();
        nullAllWrites.push_back(nullPass(*pair, writes));
        link.SetPassObserver(&hook);
        pause();
        recordedIdle.push_back(timedPass(link, times.failures));
        putWholeWriteList();
        pause();
        recordedAllWrites.push_back(timedPass(link, times.failures));
        link.SetPassObserver(nullptr);
    }
    times.counters = readSimCounters(sim) - before;
    link.Disconnect();
    times.idleMs = median(idle);
    times.allWritesMs = median(allWrites);
    if (pair) {
        times.nullIdleMs = median(nullIdle);
        times.nullAllWritesMs = median(nullAllWrites);
        times.recordedIdleMs = median(recordedIdle);
        times.recordedAllWritesMs = median(recordedAllWrites);
    }
    return times;
}

} // namespace Project2::Bench

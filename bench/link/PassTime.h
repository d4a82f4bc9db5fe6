// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bench/support/SimStats.h"
#include "bench/support/WireTime.h"

namespace Project2::Test {
class SimProcess;
}

namespace Project2::Bench {

struct PassTimes
{
    double idleMs = 0;      // median pass with nothing to send: the two block reads
    double allWritesMs = 0; // median pass with all 26 cells of the write list pending
    double idleLimitMs = 0; // the same requests at the wire-time limit
    double allWritesLimitMs = 0;
    double nullIdleMs = 0; // the same requests by the null pair (NullExchange.h)
    double nullAllWritesMs = 0;
    // The same passes with the window's recorder listening (LinkRecorder as the pass observer),
    // in the same rounds.
    double recordedIdleMs = 0;
    double recordedAllWritesMs = 0;
    int repetitions = 0;
    int failures = 0;     // passes that did not end connected, or left a write unsent
    SimCounters counters; // what the simulator saw during the timed passes
};

// Whole exchange passes (RunExchangePass, without the loop's pause) over the device link, to
// the simulator at sim.path() (its pty, or a gateway's address). The null pair only makes sense
// on a serial line: without `nullPair` its figures stay 0.
PassTimes measurePasses(Test::SimProcess &sim, const WireTime &line, int repetitions,
                        bool nullPair = true);

} // namespace Project2::Bench

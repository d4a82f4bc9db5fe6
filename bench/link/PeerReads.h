// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bench/link/ReadSamples.h"
#include "bench/support/WireTime.h"

#include <string>

namespace Project2::Test {
class SimProcess;
}

namespace Project2::Bench {

// mbpoll (libmodbus): one invocation polls the slave `polls` times back to back (an address
// list that names the slave again and again, with -1 so that no poll-rate sleep comes between
// them); another polls it once. The difference, divided by the extra polls, is the time of one
// read without the program's start-up: one sample per block.
ReadSamples measureMbpoll(Test::SimProcess &sim, const WireTime &line, int polls);

// pymodbus 3 in one Python process (bench/link/pymodbus_reads.py), each read timed on its own.
ReadSamples measurePymodbus(Test::SimProcess &sim, const WireTime &line, int repetitions,
                            const std::string &script);

} // namespace Project2::Bench

#pragma once

#include "bench/support/SimStats.h"
#include "bench/support/WireTime.h"

#include <string>

namespace Project2::Test {
class SimProcess;
}

namespace Project2::Bench {

struct PeerTimes
{
    double inputMs = 0;   // one 04 read of the 42-register input block
    double holdingMs = 0; // one 03 read of the 46-register holding block
    SimCounters counters; // what the simulator saw during the peer's timed reads
    std::string error;    // empty when the peer read everything it was asked to
};

// mbpoll (libmodbus): one invocation polls the slave `repetitions` times back to back (an
// address list that names the slave again and again, with -1 so that no poll-rate sleep comes
// between them); another polls it once. The difference, divided by the extra polls, is the
// time of one read without the program's start-up.
PeerTimes measureMbpoll(Test::SimProcess &sim, const WireTime &line, int repetitions);

// pymodbus 3 in one Python process (bench/link/pymodbus_reads.py), each read timed on its own,
// medians.
PeerTimes measurePymodbus(Test::SimProcess &sim, const WireTime &line, int repetitions,
                          const std::string &script);

} // namespace Project2::Bench

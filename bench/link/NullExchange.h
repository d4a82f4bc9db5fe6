#pragma once

#include "bench/link/ReadSamples.h"
#include "bench/support/WireTime.h"

namespace Project2::Bench {

// A master and a slave that do nothing but keep the line's timing, over a pty between two
// processes, with the wake-ups any master and the simulator have: the slave wakes for the
// request and sleeps until its reply is due, the master wakes for the reply and sleeps through
// t3.5 before its next request. Block-read-sized frames, no Modbus code at all. What they take
// above the wire-time limit is the platform's share of every request (scheduling, timers, the
// pty); what our link takes above that is its own.
ReadSamples measureNullExchanges(const WireTime &line, int repetitions);

} // namespace Project2::Bench

#pragma once

#include "bench/support/SimStats.h"
#include "bench/support/WireTime.h"

#include <string>

namespace Project2 {
class VexoModbusClass;
namespace Test {
class SimProcess;
}
} // namespace Project2

namespace Project2::Bench {

inline constexpr int SimAddress = 100; // vexo-sim's default

// The response timeout the window chooses for a rate.
int responseTimeoutMs(int baud);

// Opens the link as the window does: the simulator's pty, the rate, parity even standing in for
// an 11-bit character (a pty carries no parity, but the client times its frames by it).
void openLink(VexoModbusClass &link, const std::string &port, const WireTime &line);

struct ReadTimes
{
    double inputMs = 0;   // median of one 04 read of the 42-register input block
    double holdingMs = 0; // median of one 03 read of the 46-register holding block
    int repetitions = 0;
    int failures = 0;
    SimCounters counters; // what the simulator saw during the timed reads
};

// The two block reads of the device link, alternating back to back as in an exchange pass,
// each timed on its own.
ReadTimes measureOurReads(Test::SimProcess &sim, const WireTime &line, int repetitions);

} // namespace Project2::Bench

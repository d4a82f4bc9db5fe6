// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bench/link/ReadSamples.h"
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

// The two block reads of the device link, alternating back to back as in an exchange pass,
// each timed on its own.
ReadSamples measureOurReads(Test::SimProcess &sim, const WireTime &line, int repetitions);

} // namespace Project2::Bench

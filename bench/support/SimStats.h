// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace Project2::Test {
class SimProcess;
}

namespace Project2::Bench {

// The simulator's own counters, from its "stats" console command. Differences between two
// readings tell what one master did in between.
struct SimCounters
{
    std::uint64_t requests = 0;
    std::uint64_t replies = 0;
    std::uint64_t gapViolations = 0; // requests that began less than t3.5 after a reply

    SimCounters operator-(const SimCounters &earlier) const;
    SimCounters &operator+=(const SimCounters &more);
};

SimCounters parseSimCounters(const std::string &statsReply);
SimCounters readSimCounters(Test::SimProcess &sim);

} // namespace Project2::Bench

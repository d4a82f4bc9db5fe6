// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bench/support/SimStats.h"

#include <string>
#include <vector>

namespace Project2::Bench {

// Times of the tool's two block reads by one master, gathered over one or more rounds.
struct ReadSamples
{
    std::vector<double> inputMs;   // 04 reads of the 42-register input block
    std::vector<double> holdingMs; // 03 reads of the 46-register holding block
    SimCounters counters;          // what the simulator saw during the timed reads
    int failures = 0;              // reads that did not bring the block
    std::string error;             // a master that could not do what it was asked

    void append(const ReadSamples &more);
    bool usable() const { return error.empty() && !inputMs.empty() && !holdingMs.empty(); }
};

} // namespace Project2::Bench

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/LineCodes.h"

#include <string>
#include <vector>

namespace Project2::Bench {

struct LinkOptions
{
    std::vector<int> rates{BaudRates.begin(), BaudRates.end()};
    std::vector<int> charBits{10, 11};
    bool link = true;  // our reads against the wire-time limit
    bool peers = true; // the same reads by mbpoll and pymodbus
    bool pass = true;  // whole exchange passes
    // Time spent on the repetitions of one measurement; slow rates get fewer repetitions, but
    // never fewer than minReps.
    double budgetSeconds = 2.0;
    int minReps = 5;
    int maxReps = 120;
    std::string simPath;
    std::string pymodbusScript;

    int repetitionsFor(double oneRepetitionMs) const;
};

// Parses the command line; prints usage and exits on --help or a mistake.
LinkOptions parseLinkOptions(int argc, char **argv);

} // namespace Project2::Bench

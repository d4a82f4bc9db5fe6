// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace Project2::Bench {

// One row of the table that bench/run prints. Every benchmark program writes its rows to
// standard output as tab-separated lines starting with "ROW"; everything else it says goes to
// standard error, so a run's log and its table never mix.
struct Row
{
    std::string benchmark; // "link", "peers", "pass", "window"
    std::string condition; // what was measured under which settings
    std::string measured;  // the figure, with its unit
    std::string reference; // what it is compared with
    std::string ratio;     // measured / reference, or "-"
    std::string target;
    std::string result; // "ok", "MISSED" or "-" for a figure without a target
};

void printRow(const Row &row);

std::string formatMs(double ms);
// "+304 us", "-1.16 ms": a difference, with its sign.
std::string formatDeltaMs(double ms);
std::string formatRatio(double ratio);
// A ratio is judged as printed, to three decimals: a master at the wire-time limit and another
// one 0.02 % behind it are the same within what a run can resolve.
bool ratioMeets(double ratio, double target);
std::string verdict(bool met);

} // namespace Project2::Bench

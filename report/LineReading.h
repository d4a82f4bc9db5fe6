// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/BallastSnapshot.h"
#include "link/Bus.h"
#include "model/LineCodes.h"

#include <stop_token>
#include <string>
#include <vector>

// The ballasts of a report read on the line, for a report made from the command line.
namespace Project2::Report {

struct LineRead
{
    std::vector<BallastSnapshot> ballasts; // one per address asked, answered or not
    std::string error;                     // the line failed; empty when it did not
    bool stopped = false;
};

// Reads identity, both blocks and so the stored settings of each address in turn.
LineRead readBallasts(Bus &bus, const std::vector<int> &addresses, std::stop_token stop);

// The addresses that answer a sweep of the whole line (1-247) at `line`.
struct SweepResult
{
    std::vector<int> addresses;
    std::string error;
    bool stopped = false;
};
SweepResult sweepLine(Bus &bus, const LineSettings &line, bool network, int fullTimeoutMs,
                      std::stop_token stop);

// "1-12", "1,3,7-9": addresses 1..247, rising, once each; empty when the text is not one.
std::vector<int> parseAddressList(const std::string &text);

} // namespace Project2::Report

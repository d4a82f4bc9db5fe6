// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace Project2::Bench {

struct WindowOptions
{
    int baud = 115200;
    int idleSeconds = 30;  // connected and left alone: CPU, memory, refresh passes
    int warmUpSeconds = 3; // connected before the idle measurement starts
    int changes = 100;     // register changes for the freshness figure
    int startupRuns = 5;
    bool paintCensus = false; // list on standard error what each pass makes the window repaint
    bool idleOnly = false;    // connect and stay idle, nothing else, no rows: for a profiler
    bool trendsOpen = false;  // with --idle-only: the trends window open and following live
    std::string simPath;
    std::string self; // this program, started again for the start-up probe
};

// Prints usage and exits on --help or a mistake.
WindowOptions parseWindowOptions(int argc, char **argv);

} // namespace Project2::Bench

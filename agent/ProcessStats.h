// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace Project2::Agent {

// This process's own use of the machine, from /proc.
struct ProcessStats
{
    double cpuSeconds = 0;    // user and system time
    double residentBytes = 0; // resident set size
    double startTime = 0;     // seconds since the epoch
};

ProcessStats ReadProcessStats();

} // namespace Project2::Agent

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>

namespace Project2::Bench {

// CPU time of the whole process (every thread) and of the thread that made the meter, and the
// wall-clock time it was measured over.
class CpuMeter
{
public:
    CpuMeter();
    // CPU time since construction, in percent of one core.
    double percentOfOneCore() const;
    // The same for the constructing thread alone; ask on that thread.
    double threadPercentOfOneCore() const;
    double wallSeconds() const;

private:
    double mCpuStart;
    double mThreadStart;
    std::chrono::steady_clock::time_point mWallStart;
};

double processCpuSeconds();
double threadCpuSeconds();

struct Memory
{
    double residentMb = 0; // VmRSS now
    double peakMb = 0;     // VmHWM: the most it was resident at any time
};
Memory processMemory();

} // namespace Project2::Bench

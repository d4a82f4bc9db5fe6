// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/window/ProcessUsage.h"

#include <fstream>
#include <string>
#include <sys/resource.h>

namespace Project2::Bench {

namespace {

// Reads the process's CPU time through getrusage() and its memory from /proc/self/status. A
// CpuMeter keeps the CPU totals and the steady clock from its construction, and its methods
// subtract them from fresh readings, so one meter can be asked repeatedly.
double seconds(const timeval &t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Gives 0 when the key is absent. stod skips the blanks after the colon and stops at the unit:
// "VmRSS:  51200 kB" gives 51200, which processMemory() divides into 50 MB.
double statusKb(const std::string &status, const std::string &key)
{
    const auto at = status.find(key + ":");
    if (at == std::string::npos)
        return 0;
    return std::stod(status.substr(at + key.size() + 1));
}

} // namespace

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double threadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

CpuMeter::CpuMeter()
    : mCpuStart(processCpuSeconds())
    , mThreadStart(threadCpuSeconds())
    , mWallStart(std::chrono::steady_clock::now())
{}

double CpuMeter::threadPercentOfOneCore() const
{
    return 100.0 * (threadCpuSeconds() - mThreadStart) / wallSeconds();
}

double CpuMeter::wallSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - mWallStart).count();
}

// 1.5 s of CPU over 30 s gives 5; several busy threads can take it above 100.
double CpuMeter::percentOfOneCore() const
{
    return 100.0 * (processCpuSeconds() - mCpuStart) / wallSeconds();
}

Memory processMemory()
{
    std::ifstream in("/proc/self/status");
    const std::string status((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    return {statusKb(status, "VmRSS") / 1024, statusKb(status, "VmHWM") / 1024};
}

} // namespace Project2::Bench

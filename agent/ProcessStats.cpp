// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/ProcessStats.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace Project2::Agent {

namespace {

// Reads this process's processor time, memory and start time afresh from /proc at each call and
// keeps no state. The start time needs two sources: /proc/self/stat gives it in ticks since boot,
// and bootTime() supplies the moment of boot. If /proc/self/stat or /proc/self/statm cannot be
// read, the figures taken from it stay 0.
double bootTime()
{
    std::ifstream stat("/proc/stat");
    std::string key;
    double value = 0;
    while (stat >> key) {
        if (key == "btime" && stat >> value)
            return value;
        std::getline(stat, key);
    }
    return 0;
}

} // namespace

ProcessStats ReadProcessStats()
{
    ProcessStats stats;
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    std::ifstream statFile("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The command name may hold spaces and parentheses: the fields start after the last ')'.
    if (const auto close = text.rfind(')'); close != std::string::npos && ticks > 0) {
        // Skips the ')' and the space after it, so the first field read is number 3, where the
        // loop's counter begins.
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0, start = 0;
        for (int i = 3; fields >> field; ++i) {
            if (i == 14)
                utime = std::stod(field);
            else if (i == 15)
                stime = std::stod(field);
            else if (i == 22) {
                start = std::stod(field);
                break;
            }
        }
        stats.cpuSeconds = (utime + stime) / ticks;
        // At 100 ticks a second, a start of 5000 ticks lies 50 seconds after boot.
        stats.startTime = bootTime() + start / ticks;
    }
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    if (statm >> size >> resident)
        stats.residentBytes = resident * static_cast<double>(::sysconf(_SC_PAGESIZE));
    return stats;
}

} // namespace Project2::Agent

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/support/Table.h"

#include <cmath>
#include <cstdio>

namespace Project2::Bench {

void printRow(const Row &row)
{
    std::printf("ROW\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", row.benchmark.c_str(), row.condition.c_str(),
                row.measured.c_str(), row.reference.c_str(), row.ratio.c_str(), row.target.c_str(),
                row.result.c_str());
    // Standard output is block-buffered when it goes to a pipe or file; the flush hands each row
    // over as soon as it is measured.
    std::fflush(stdout);
}

std::string formatMs(double ms)
{
    char text[32];
    // The size picks unit and precision, whatever the sign: 123.45 prints with one decimal, 1.16
    // as "1.16 ms", 0.304 as "304 us".
    if (std::fabs(ms) >= 100)
        std::snprintf(text, sizeof text, "%.1f ms", ms);
    else if (std::fabs(ms) >= 1)
        std::snprintf(text, sizeof text, "%.2f ms", ms);
    else
        std::snprintf(text, sizeof text, "%.0f us", ms * 1000);
    return text;
}

std::string formatDeltaMs(double ms)
{
    // The sign is written here and only the magnitude formatted, so zero reads "+0 us".
    return std::string(ms < 0 ? "-" : "+").append(formatMs(std::fabs(ms)));
}

std::string formatRatio(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ratio);
    return text;
}

bool ratioMeets(double ratio, double target)
{
    // Against a target of 1, 1.0002 rounds to 1000 and passes, while 1.0006 rounds to 1001 and
    // misses.
    return std::round(ratio * 1000) <= std::round(target * 1000);
}

std::string verdict(bool met)
{
    return met ? "ok" : "MISSED";
}

} // namespace Project2::Bench

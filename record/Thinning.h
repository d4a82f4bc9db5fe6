// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/SampleRing.h"

#include <cstdint>
#include <vector>

namespace Project2::Record {

// What a chart draws of one series: no more points than the pixels can show. The ring stays
// the only full copy; a redraw thins the visible range again.
struct Point
{
    double x; // seconds on the recorder's time axis (epoch seconds)
    double y;
};

// The samples of `series` between two times, at most four points per column of pixels: the
// first, the lowest, the highest and the last of the column, in time order, so a spike a single
// pass wide still shows and the line joins its neighbours truly. A gap (a failed pass, a closed
// port) becomes one NaN point, which breaks the line. `scale` multiplies every value (mA → A).
std::vector<Point> thin(const SampleRing &ring, std::size_t series, std::int64_t fromMs,
                        std::int64_t toMs, int columns, double scale = 1.0);

// A stretch of one operating state; code −1 where nothing was read.
struct StateSpan
{
    std::int64_t fromMs;
    std::int64_t toMs;
    int code;
};

// The operating states between two times as stretches; each ends where the next begins (the
// last at its last sample).
std::vector<StateSpan> stateSpans(const SampleRing &ring, std::int64_t fromMs, std::int64_t toMs);

} // namespace Project2::Record

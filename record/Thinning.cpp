// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/Thinning.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Project2::Record {

// Reduces a time range of the ring to what a chart can draw: thin() to a few points per pixel
// column, stateSpans() to stretches of equal operating state. Both find their index range with
// lowerBound() and widen it by a neighbour on each side, so samples from outside the range can
// appear in the result. thin() gathers one column at a time and emits it when a later column, a
// gap or the end of the range comes.
std::vector<Point> thin(const SampleRing &ring, std::size_t series, std::int64_t fromMs,
                        std::int64_t toMs, int columns, double scale)
{
    std::vector<Point> points;
    if (ring.empty() || toMs < fromMs || columns <= 0)
        return points;
    // One sample either side of the range, so the line runs to the edges.
    std::size_t first = ring.lowerBound(fromMs);
    if (first > 0)
        --first;
    // The + 1 takes in the first sample at or after toMs; min() covers the case where there is
    // none.
    const std::size_t last = std::min(ring.size(), ring.lowerBound(toMs) + 1);
    if (first >= last)
        return points;
    // At least 1 ms, so a range whose two ends are equal does not divide by zero.
    const double span = static_cast<double>(std::max<std::int64_t>(toMs - fromMs, 1));
    const auto columnOf = [&](std::int64_t t) {
        // Floor rather than truncation, because the extra sample before fromMs has a negative
        // offset. With 100 columns over 1000 ms, a sample 5 ms early gives −0.5 and so column −1;
        // truncation would merge it into column 0.
        return static_cast<long>(std::floor((t - fromMs) * columns / span));
    };
    // Where the current column ends: most samples share a column with the one before, and this
    // spares them the division.
    const auto columnEnd = [&](long col) {
        // Rounded up to the first whole millisecond of the next column. With 300 columns over 1000
        // ms, column 0 ends at 3.33, so 3 ms still belongs to it and 4 ms does not.
        return fromMs + static_cast<std::int64_t>(std::ceil((col + 1) * span / columns));
    };
    std::int64_t end = 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    points.reserve(std::min<std::size_t>(last - first, static_cast<std::size_t>(columns) * 4 + 4));

    struct Column
    {
        std::size_t firstAt, lowAt, highAt, lastAt;
        double low, high;
    };
    bool open = false;
    long column = 0;
    Column c{};
    const auto flush = [&] {
        if (!open)
            return;
        std::size_t at[4] = {c.firstAt, c.lowAt, c.highAt, c.lastAt};
        // The four indices often coincide, as in a column with a single sample. Sorting puts them
        // in time order and brings equal ones together, so the loop can skip repeats.
        std::sort(at, at + 4);
        std::size_t previous = SIZE_MAX;
        for (const std::size_t i : at) {
            if (i == previous)
                continue;
            previous = i;
            points.push_back({ring.timeMs(i) / 1000.0, ring.value(series, i) * scale});
        }
        open = false;
    };
    for (std::size_t i = first; i < last; ++i) {
        const double v = ring.value(series, i);
        if (std::isnan(v)) {
            // The open column goes out before the NaN, which keeps the points in time order;
            // samples after the gap start a new column even within the same pixel.
            flush();
            if (points.empty() || !std::isnan(points.back().y))
                points.push_back({ring.timeMs(i) / 1000.0, nan});
            continue;
        }
        const std::int64_t t = ring.timeMs(i);
        if (open && t >= end)
            flush();
        if (!open) {
            open = true;
            column = columnOf(t);
            end = columnEnd(column);
            c = {i, i, i, i, v, v};
            continue;
        }
        c.lastAt = i;
        if (v < c.low) {
            c.low = v;
            c.lowAt = i;
        }
        if (v > c.high) {
            c.high = v;
            c.highAt = i;
        }
    }
    flush();
    return points;
}

std::vector<StateSpan> stateSpans(const SampleRing &ring, std::int64_t fromMs, std::int64_t toMs)
{
    std::vector<StateSpan> spans;
    if (ring.empty() || toMs < fromMs)
        return spans;
    std::size_t first = ring.lowerBound(fromMs);
    if (first > 0)
        --first;
    const std::size_t end = std::min(ring.size(), ring.lowerBound(toMs) + 1);
    const std::size_t stateSeries = index(S::SystemState);
    for (std::size_t i = first; i < end; ++i) {
        // The register is unsigned, so −1 cannot be mistaken for a state code that was read.
        const int code = ring.status(i) == SampleStatus::Ok ? ring.raw(stateSeries, i) : -1;
        const std::int64_t t = ring.timeMs(i);
        // Extending the previous span before opening a new one leaves no hole between them. States
        // 4, 4, 5 at 0, 100, 200 ms give code 4 from 0 to 200 and code 5 from 200 to 200.
        if (!spans.empty())
            spans.back().toMs = t;
        if (spans.empty() || spans.back().code != code)
            spans.push_back({t, t, code});
    }
    return spans;
}

} // namespace Project2::Record

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Sample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace Project2::Record {

struct Point;
struct StateSpan;

// thin() and stateSpans() over any store that reads like a SampleRing (size(), lowerBound(),
// forEach()): one algorithm, whatever keeps the samples.
namespace Thinning {

// The index range a view from `fromMs` to `toMs` draws: one sample either side, so the line runs
// to the edges.
template <typename Ring>
std::pair<std::size_t, std::size_t> viewRange(const Ring &ring, std::int64_t fromMs,
                                              std::int64_t toMs)
{
    std::size_t first = ring.lowerBound(fromMs);
    if (first > 0)
        --first;
    const std::size_t last = std::min(ring.size(), ring.lowerBound(toMs) + 1);
    return {first, std::max(first, last)};
}

template <typename Ring, typename PointT>
std::vector<PointT> thin(const Ring &ring, std::size_t series, std::int64_t fromMs,
                         std::int64_t toMs, int columns, double scale)
{
    std::vector<PointT> points;
    if (ring.empty() || toMs < fromMs || columns <= 0)
        return points;
    const auto [first, last] = viewRange(ring, fromMs, toMs);
    if (first >= last)
        return points;
    const double span = static_cast<double>(std::max<std::int64_t>(toMs - fromMs, 1));
    // Where the column of a time ends: most samples share a column with the one before, and
    // this spares them the division.
    const auto columnEnd = [&](std::int64_t t) {
        const auto col = static_cast<long>(std::floor((t - fromMs) * columns / span));
        return fromMs + static_cast<std::int64_t>(std::ceil((col + 1) * span / columns));
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    points.reserve(std::min<std::size_t>(last - first, static_cast<std::size_t>(columns) * 4 + 4));

    struct Mark
    {
        std::size_t at;
        std::int64_t t;
        double v;
    };
    // The first, lowest, highest and last sample of the column being filled.
    Mark marks[4]{};
    bool open = false;
    std::int64_t end = 0;
    const auto flush = [&] {
        if (!open)
            return;
        std::sort(std::begin(marks), std::end(marks),
                  [](const Mark &a, const Mark &b) { return a.at < b.at; });
        std::size_t previous = SIZE_MAX;
        for (const Mark &m : marks) {
            if (m.at == previous)
                continue;
            previous = m.at;
            points.push_back({m.t / 1000.0, m.v * scale});
        }
        open = false;
    };
    ring.forEach(series, first, last, [&](std::size_t i, std::int64_t t, double v) {
        if (std::isnan(v)) {
            flush();
            if (points.empty() || !std::isnan(points.back().y))
                points.push_back({t / 1000.0, nan});
            return;
        }
        if (open && t >= end)
            flush();
        if (!open) {
            open = true;
            end = columnEnd(t);
            marks[0] = marks[1] = marks[2] = marks[3] = {i, t, v};
            return;
        }
        marks[3] = {i, t, v};
        if (v < marks[1].v)
            marks[1] = {i, t, v};
        if (v > marks[2].v)
            marks[2] = {i, t, v};
    });
    flush();
    return points;
}

template <typename Ring, typename SpanT>
std::vector<SpanT> stateSpans(const Ring &ring, std::int64_t fromMs, std::int64_t toMs)
{
    std::vector<SpanT> spans;
    if (ring.empty() || toMs < fromMs)
        return spans;
    const auto [first, last] = viewRange(ring, fromMs, toMs);
    ring.forEach(index(S::SystemState), first, last, [&](std::size_t, std::int64_t t, double v) {
        const int code = std::isnan(v) ? -1 : static_cast<int>(v);
        if (!spans.empty())
            spans.back().toMs = t;
        if (spans.empty() || spans.back().code != code)
            spans.push_back({t, t, code});
    });
    return spans;
}

} // namespace Thinning
} // namespace Project2::Record

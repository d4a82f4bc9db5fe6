// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/Thinning.h"

#include "record/ThinningAlgorithm.h"

namespace Project2::Record {

// Instantiates the store-independent templates for SampleRing with this module's Point and
// StateSpan, so callers get plain functions and need not include the algorithm header.
std::vector<Point> thin(const SampleRing &ring, std::size_t series, std::int64_t fromMs,
                        std::int64_t toMs, int columns, double scale)
{
    return Thinning::thin<SampleRing, Point>(ring, series, fromMs, toMs, columns, scale);
}

std::vector<StateSpan> stateSpans(const SampleRing &ring, std::int64_t fromMs, std::int64_t toMs)
{
    return Thinning::stateSpans<SampleRing, StateSpan>(ring, fromMs, toMs);
}

} // namespace Project2::Record

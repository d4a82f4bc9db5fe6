// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Series.h"

#include <array>
#include <cstdint>

namespace Project2::Record {

// How a pass ended. Only Ok rows carry values; the others are gaps in every chart.
enum class SampleStatus : std::uint8_t {
    Ok,     // the pass read both blocks
    Gap,    // the port was open but the pass failed (link lost)
    Closed, // the port was closed: the end of a session
};

// One row of a recording. `timeMs` is the recorder's own time axis: the wall clock at the
// recorder's start carried on by the monotonic clock, so it never goes back and still reads as a
// date; `wallMs` is the wall clock as it was (UTC, ms since 1970), which is what files show.
struct Sample
{
    std::int64_t timeMs = 0;
    std::int64_t wallMs = 0;
    SampleStatus status = SampleStatus::Ok;
    std::array<std::uint16_t, SeriesCount> values{};
};

} // namespace Project2::Record

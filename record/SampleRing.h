// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Sample.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Project2::Record {

// The last `capacity` samples, oldest first, one vector per series (a chart reads one series
// over a time range without touching the others). Grows as samples come, up to its capacity;
// after that each new sample replaces the oldest. Not locked: the Recorder guards it.
//
// Index i counts from the oldest sample kept (0 … size() − 1); a sequence number counts every
// sample ever appended, so a reader can tell what came since it last looked.
class SampleRing
{
public:
    explicit SampleRing(std::size_t capacity);

    void append(const Sample &sample);
    void clear();

    std::size_t size() const { return mSize; }
    std::size_t capacity() const { return mCapacity; }
    bool empty() const { return mSize == 0; }
    std::uint64_t totalAppended() const { return mTotal; }
    std::uint64_t firstSequence() const { return mTotal - mSize; }

    std::int64_t timeMs(std::size_t i) const { return mTime[slot(i)]; }
    std::int64_t wallMs(std::size_t i) const { return mWall[slot(i)]; }
    SampleStatus status(std::size_t i) const { return static_cast<SampleStatus>(mStatus[slot(i)]); }
    std::uint16_t raw(std::size_t series, std::size_t i) const { return mValues[series][slot(i)]; }
    // The value as recorded (signed where the register is), NaN where the pass was no good.
    double value(std::size_t series, std::size_t i) const;
    Sample sample(std::size_t i) const;

    // First index whose time is not before `timeMs` (size() when none): the samples are in time
    // order, so a cursor or a view range is found by binary search.
    std::size_t lowerBound(std::int64_t timeMs) const;

    // Bytes held by the ring's storage (what it allocated, used or not).
    std::size_t memoryBytes() const;

private:
    void reserveAll();
    std::size_t slot(std::size_t i) const
    {
        const std::size_t s = mStart + i;
        return s >= mCapacity ? s - mCapacity : s;
    }

    std::size_t mCapacity;
    std::size_t mStart = 0; // slot of the oldest sample
    std::size_t mSize = 0;
    std::uint64_t mTotal = 0;
    std::vector<std::int64_t> mTime;
    std::vector<std::int64_t> mWall;
    std::vector<std::uint8_t> mStatus;
    std::array<std::vector<std::uint16_t>, SeriesCount> mValues;
};

} // namespace Project2::Record

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/SampleRing.h"

#include <limits>
#include <stdexcept>

namespace Project2::Record {

// Keeps the newest samples in parallel vectors, where one slot number addresses the time, wall
// clock, status and series values of the same sample. append() grows the vectors up to the
// capacity, then overwrites at mStart and moves it on; readers turn an index counted from the
// oldest sample into a slot through slot(). lowerBound() relies on samples being appended in time
// order.
SampleRing::SampleRing(std::size_t capacity)
    : mCapacity(capacity)
{
    if (capacity == 0)
        throw std::invalid_argument("a sample ring needs room for at least one sample");
    reserveAll();
}

// The whole capacity is reserved at once, so the ring never reallocates (and never holds a
// doubled vector); the system gives the pages only as samples fill them.
void SampleRing::reserveAll()
{
    mTime.reserve(mCapacity);
    mWall.reserve(mCapacity);
    mStatus.reserve(mCapacity);
    for (auto &values : mValues)
        values.reserve(mCapacity);
}

void SampleRing::append(const Sample &sample)
{
    if (mSize < mCapacity) {
        mTime.push_back(sample.timeMs);
        mWall.push_back(sample.wallMs);
        mStatus.push_back(static_cast<std::uint8_t>(sample.status));
        for (std::size_t s = 0; s < SeriesCount; ++s)
            mValues[s].push_back(sample.values[s]);
        ++mSize;
    } else {
        // The oldest sample's slot takes the new one, and the slot after it becomes the oldest.
        // With capacity 3 and mStart 2, slot 2 is overwritten and mStart wraps to 0.
        const std::size_t at = mStart;
        mTime[at] = sample.timeMs;
        mWall[at] = sample.wallMs;
        mStatus[at] = static_cast<std::uint8_t>(sample.status);
        for (std::size_t s = 0; s < SeriesCount; ++s)
            mValues[s][at] = sample.values[s];
        mStart = mStart + 1 == mCapacity ? 0 : mStart + 1;
    }
    // Overwritten samples stay counted: after 5 appends into a ring of 3, firstSequence() is 5 − 3
    // = 2.
    ++mTotal;
}

void SampleRing::clear()
{
    mTime.clear();
    mWall.clear();
    mStatus.clear();
    for (auto &values : mValues)
        values.clear();
    reserveAll();
    // Has to go back to 0 along with the vectors, because append() pushes at the end while the
    // ring fills and slot() then expects index i in slot i.
    mStart = 0;
    mSize = 0;
    mTotal = 0;
}

double SampleRing::value(std::size_t series, std::size_t i) const
{
    const std::size_t at = slot(i);
    // raw() and sample() hand out the stored numbers of a failed pass as they are; only this
    // method masks them.
    if (static_cast<SampleStatus>(mStatus[at]) != SampleStatus::Ok)
        return std::numeric_limits<double>::quiet_NaN();
    return physical(series, mValues[series][at]);
}

Sample SampleRing::sample(std::size_t i) const
{
    const std::size_t at = slot(i);
    Sample s;
    s.timeMs = mTime[at];
    s.wallMs = mWall[at];
    s.status = static_cast<SampleStatus>(mStatus[at]);
    for (std::size_t k = 0; k < SeriesCount; ++k)
        s.values[k] = mValues[k][at];
    return s;
}

std::size_t SampleRing::lowerBound(std::int64_t timeMs) const
{
    std::size_t low = 0;
    std::size_t high = mSize;
    while (low < high) {
        // An equal time moves high down, so the first of several equal samples is found: times 10,
        // 20, 20, 30 searched for 20 give index 1.
        const std::size_t mid = low + (high - low) / 2;
        if (this->timeMs(mid) < timeMs)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

std::size_t SampleRing::memoryBytes() const
{
    // A status takes one byte, so its capacity is already a byte count.
    std::size_t bytes = mTime.capacity() * sizeof(std::int64_t) +
                        mWall.capacity() * sizeof(std::int64_t) + mStatus.capacity();
    for (const auto &values : mValues)
        bytes += values.capacity() * sizeof(std::uint16_t);
    return bytes;
}

} // namespace Project2::Record

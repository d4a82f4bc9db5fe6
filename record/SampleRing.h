// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Sample.h"
#include "record/SampleChunk.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

namespace Project2::Record {

// The last `capacity` samples, oldest first, held compactly: the newest samples as they came
// (the head, a copy of one row per append), older ones in sealed chunks of ChunkSamples
// (SealedChunk), where a value that does not change from pass to pass costs a bit or nothing.
// Once more than `capacity` samples came, the oldest are dropped a chunk at a time, and the ring
// reads as if it held exactly the last `capacity`. Not locked: the Recorder guards it; even its
// const reads share one cache of decoded chunks, so they must not run at the same time.
//
// Index i counts from the oldest sample kept (0 … size() − 1); a sequence number counts every
// sample ever appended, so a reader can tell what came since it last looked.
class SampleRing
{
public:
    explicit SampleRing(std::size_t capacity);
    ~SampleRing();
    SampleRing(const SampleRing &) = delete;
    SampleRing &operator=(const SampleRing &) = delete;

    void append(const Sample &sample);
    void clear();

    std::size_t size() const { return mSize; }
    std::size_t capacity() const { return mCapacity; }
    bool empty() const { return mSize == 0; }
    std::uint64_t totalAppended() const { return mTotal; }
    std::uint64_t firstSequence() const { return mTotal - mSize; }

    std::int64_t timeMs(std::size_t i) const;
    std::int64_t wallMs(std::size_t i) const;
    SampleStatus status(std::size_t i) const;
    std::uint16_t raw(std::size_t series, std::size_t i) const;
    // The value as recorded (signed where the register is), NaN where the pass was no good.
    double value(std::size_t series, std::size_t i) const;
    Sample sample(std::size_t i) const;

    // First index whose time is not before `timeMs` (size() when none): the samples are in time
    // order, so a cursor or a view range is found by binary search, first over the chunks.
    std::size_t lowerBound(std::int64_t timeMs) const;

    // `look(i, timeMs, value)` for each index in [first, last) in order, the value as value()
    // gives it; a chunk at a time, which is what a chart over hours needs.
    template <typename Look>
    void forEach(std::size_t series, std::size_t first, std::size_t last, Look &&look) const;

    // Bytes held by the ring's storage: the chunks, the head and the decoded chunks it keeps.
    std::size_t memoryBytes() const;

private:
    // A chunk's column as last decoded: most reads go along a series, so the next one is there.
    template <typename T> struct Decoded
    {
        std::uint64_t chunk = NoChunk;
        std::unique_ptr<std::array<T, ChunkSamples>> values;
    };
    static constexpr std::uint64_t NoChunk = std::numeric_limits<std::uint64_t>::max();

    // Where sample i lives: a sealed chunk (its position in mChunks) or the head (mChunks.size()).
    struct Place
    {
        std::size_t chunk;
        std::size_t offset;
    };
    Place place(std::size_t i) const;
    bool inHead(const Place &p) const { return p.chunk == mChunks.size(); }

    const std::int64_t *timeColumn(std::size_t chunk) const;
    const std::int64_t *wallColumn(std::size_t chunk) const;
    const std::uint8_t *statusColumn(std::size_t chunk) const;
    const std::uint16_t *seriesColumn(std::size_t series, std::size_t chunk) const;
    template <typename T, typename Decode>
    const T *column(Decoded<T> &cache, std::size_t chunk, Decode &&decode) const;
    void forgetDecoded();

    void seal();
    std::uint64_t headFirstSequence() const { return mTotal - mHeadCount; }

    std::size_t mCapacity;
    std::size_t mSize = 0;
    std::uint64_t mTotal = 0;
    std::deque<SealedChunk> mChunks;
    std::unique_ptr<ChunkColumns> mHead;
    std::size_t mHeadCount = 0;
    std::vector<std::uint8_t> mScratch;

    mutable Decoded<std::int64_t> mTime;
    mutable Decoded<std::int64_t> mWall;
    mutable Decoded<std::uint8_t> mStatus;
    mutable std::array<Decoded<std::uint16_t>, SeriesCount> mSeries;
};

template <typename Look>
void SampleRing::forEach(std::size_t series, std::size_t first, std::size_t last, Look &&look) const
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t i = first;
    while (i < last) {
        const Place p = place(i);
        const std::size_t n = std::min(last - i, ChunkSamples - p.offset);
        const std::int64_t *time = timeColumn(p.chunk) + p.offset;
        const std::uint8_t *status = statusColumn(p.chunk) + p.offset;
        const std::uint16_t *values = seriesColumn(series, p.chunk) + p.offset;
        for (std::size_t k = 0; k < n; ++k)
            look(i + k, time[k],
                 static_cast<SampleStatus>(status[k]) == SampleStatus::Ok
                     ? physical(series, values[k])
                     : nan);
        i += n;
    }
}

} // namespace Project2::Record

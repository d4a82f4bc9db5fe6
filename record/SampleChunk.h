// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Series.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Project2::Record {

// Samples per chunk: small enough that one chunk decodes in a few microseconds for a cursor or
// the live view's edge, large enough that a series which does not move costs two bytes a chunk.
inline constexpr std::size_t ChunkSamples = 512;

// The newest samples, as they came: appending costs a copy of one row.
struct ChunkColumns
{
    std::array<std::int64_t, ChunkSamples> time;
    std::array<std::int64_t, ChunkSamples> wall;
    std::array<std::uint8_t, ChunkSamples> status;
    std::array<std::array<std::uint16_t, ChunkSamples>, SeriesCount> values;
};

// A full chunk of ChunkSamples samples, compressed once and then only read. Every column is a
// stream of its own, so a chart decodes the one series it draws:
//   - time: the first delta, then each delta's change (delta of delta): a steady pass period
//     costs one bit a sample, a few milliseconds of jitter nine;
//   - wall clock: its distance from the time axis, which moves only when the clock is set;
//   - status and each series: the change from the sample before, one bit when there is none.
// A stream whose every later code would say "no change" stops after its first value.
class SealedChunk
{
public:
    SealedChunk(const ChunkColumns &columns, std::uint64_t firstSequence,
                std::vector<std::uint8_t> &scratch);

    std::uint64_t firstSequence() const { return mFirstSequence; }
    std::int64_t firstTimeMs() const { return mFirstTime; }
    std::int64_t lastTimeMs() const { return mLastTime; }

    void decodeTime(std::int64_t *out) const;
    void decodeWall(std::int64_t *out) const;
    void decodeStatus(std::uint8_t *out) const;
    void decodeSeries(std::size_t series, std::uint16_t *out) const;

    std::size_t memoryBytes() const { return sizeof(*this) + mBytes.capacity(); }

private:
    static constexpr std::size_t TimeStream = 0;
    static constexpr std::size_t WallStream = 1;
    static constexpr std::size_t StatusStream = 2;
    static constexpr std::size_t FirstSeriesStream = 3;
    static constexpr std::size_t StreamCount = FirstSeriesStream + SeriesCount;

    const std::uint8_t *stream(std::size_t k) const { return mBytes.data() + mOffsets[k]; }
    std::size_t streamSize(std::size_t k) const { return mOffsets[k + 1] - mOffsets[k]; }

    std::uint64_t mFirstSequence;
    std::int64_t mFirstTime;
    std::int64_t mLastTime;
    std::array<std::uint16_t, StreamCount + 1> mOffsets{};
    std::vector<std::uint8_t> mBytes;
};

} // namespace Project2::Record

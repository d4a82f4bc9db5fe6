// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/SampleRing.h"

#include <algorithm>
#include <stdexcept>

namespace Project2::Record {

// Holds samples as an uncompressed head of columns plus a deque of sealed chunks, and reads them
// by index as one sequence. append() fills the head and calls seal() when it is full; a read turns
// its index into a chunk and offset with place(), then takes the whole column from the head or
// from a decoded copy kept for the next read. The counters tie this together: the oldest readable
// sequence is mTotal − mSize and the head starts at mTotal − mHeadCount, so they must change in
// step. Indices are not range-checked here: i has to be below size().
SampleRing::SampleRing(std::size_t capacity)
    : mCapacity(capacity)
    , mHead(std::make_unique<ChunkColumns>())
{
    if (capacity == 0)
        throw std::invalid_argument("a sample ring needs room for at least one sample");
}

SampleRing::~SampleRing() = default;

void SampleRing::append(const Sample &sample)
{
    const std::size_t at = mHeadCount;
    mHead->time[at] = sample.timeMs;
    mHead->wall[at] = sample.wallMs;
    mHead->status[at] = static_cast<std::uint8_t>(sample.status);
    for (std::size_t s = 0; s < SeriesCount; ++s)
        mHead->values[s][at] = sample.values[s];
    ++mHeadCount;
    ++mTotal;
    // Stops growing at capacity; from then on firstSequence() moves up by one with each append,
    // which is how the oldest sample leaves without being touched.
    mSize = std::min(mSize + 1, mCapacity);
    // Sealing at once keeps mHeadCount below ChunkSamples between calls, so the next append has a
    // free slot.
    if (mHeadCount == ChunkSamples)
        seal();
}

// Compresses the full head into a chunk and drops the chunks whose samples all left the ring.
// Once every ChunkSamples passes, a few tens of microseconds on the exchange thread.
void SampleRing::seal()
{
    // Has to run before mHeadCount is reset: after 1024 samples headFirstSequence() gives 512
    // here, but would give 1024 afterwards.
    mChunks.emplace_back(*mHead, headFirstSequence(), mScratch);
    mHeadCount = 0;
    // With capacity 1000 and 1536 samples appended, firstSequence() is 536: the chunk 0–511 goes,
    // while 512–1023 stays although its first 24 samples can no longer be read.
    while (!mChunks.empty() && mChunks.front().firstSequence() + ChunkSamples <= firstSequence())
        mChunks.pop_front();
    // The decoded columns are keyed by sequence, which a sealed chunk keeps; only the head's
    // place moved, and it is never cached.
}

void SampleRing::clear()
{
    mChunks.clear();
    mHeadCount = 0;
    mSize = 0;
    mTotal = 0;
    // Sequences start again at 0, so a column cached for the old chunk 0 would otherwise pass for
    // the new one. The buffers stay allocated.
    forgetDecoded();
}

void SampleRing::forgetDecoded()
{
    mTime.chunk = NoChunk;
    mWall.chunk = NoChunk;
    mStatus.chunk = NoChunk;
    for (auto &s : mSeries)
        s.chunk = NoChunk;
}

SampleRing::Place SampleRing::place(std::size_t i) const
{
    const std::uint64_t sequence = firstSequence() + i;
    const std::uint64_t head = headFirstSequence();
    if (sequence >= head)
        return {mChunks.size(), static_cast<std::size_t>(sequence - head)};
    // Chunks are full and contiguous, so a division finds the place. If the oldest chunk starts at
    // 512, sequence 1100 is 588 past it: chunk 1, offset 76.
    const std::uint64_t fromFirst = sequence - mChunks.front().firstSequence();
    return {static_cast<std::size_t>(fromFirst / ChunkSamples),
            static_cast<std::size_t>(fromFirst % ChunkSamples)};
}

template <typename T, typename Decode>
const T *SampleRing::column(Decoded<T> &cache, std::size_t chunk, Decode &&decode) const
{
    const SealedChunk &sealed = mChunks[chunk];
    // Keyed by sequence, not by position in mChunks, because pop_front() shifts the positions. The
    // returned pointer shows this chunk only until the same cache decodes another.
    if (cache.chunk != sealed.firstSequence()) {
        // Allocated on the first decode, so a series that is never read from a sealed chunk costs
        // no buffer.
        if (!cache.values)
            cache.values = std::make_unique<std::array<T, ChunkSamples>>();
        decode(sealed, cache.values->data());
        cache.chunk = sealed.firstSequence();
    }
    return cache.values->data();
}

const std::int64_t *SampleRing::timeColumn(std::size_t chunk) const
{
    if (chunk == mChunks.size())
        return mHead->time.data();
    return column(mTime, chunk, [](const SealedChunk &c, std::int64_t *out) { c.decodeTime(out); });
}

const std::int64_t *SampleRing::wallColumn(std::size_t chunk) const
{
    if (chunk == mChunks.size())
        return mHead->wall.data();
    return column(mWall, chunk, [](const SealedChunk &c, std::int64_t *out) { c.decodeWall(out); });
}

const std::uint8_t *SampleRing::statusColumn(std::size_t chunk) const
{
    if (chunk == mChunks.size())
        return mHead->status.data();
    return column(mStatus, chunk,
                  [](const SealedChunk &c, std::uint8_t *out) { c.decodeStatus(out); });
}

const std::uint16_t *SampleRing::seriesColumn(std::size_t series, std::size_t chunk) const
{
    if (chunk == mChunks.size())
        return mHead->values[series].data();
    // Each series has its own cache, so reading several in turn does not make them evict one
    // another.
    return column(mSeries[series], chunk, [series](const SealedChunk &c, std::uint16_t *out) {
        c.decodeSeries(series, out);
    });
}

std::int64_t SampleRing::timeMs(std::size_t i) const
{
    const Place p = place(i);
    return timeColumn(p.chunk)[p.offset];
}

std::int64_t SampleRing::wallMs(std::size_t i) const
{
    const Place p = place(i);
    return wallColumn(p.chunk)[p.offset];
}

SampleStatus SampleRing::status(std::size_t i) const
{
    const Place p = place(i);
    return static_cast<SampleStatus>(statusColumn(p.chunk)[p.offset]);
}

std::uint16_t SampleRing::raw(std::size_t series, std::size_t i) const
{
    const Place p = place(i);
    return seriesColumn(series, p.chunk)[p.offset];
}

double SampleRing::value(std::size_t series, std::size_t i) const
{
    if (status(i) != SampleStatus::Ok)
        return std::numeric_limits<double>::quiet_NaN();
    return physical(series, raw(series, i));
}

Sample SampleRing::sample(std::size_t i) const
{
    const Place p = place(i);
    Sample s;
    s.timeMs = timeColumn(p.chunk)[p.offset];
    s.wallMs = wallColumn(p.chunk)[p.offset];
    s.status = static_cast<SampleStatus>(statusColumn(p.chunk)[p.offset]);
    for (std::size_t k = 0; k < SeriesCount; ++k)
        s.values[k] = seriesColumn(k, p.chunk)[p.offset];
    return s;
}

std::size_t SampleRing::lowerBound(std::int64_t timeMs) const
{
    if (mSize == 0)
        return 0;
    // The first chunk that reaches `timeMs`, then within it; the head when none does.
    const auto chunk =
        std::partition_point(mChunks.begin(), mChunks.end(),
                             [&](const SealedChunk &c) { return c.lastTimeMs() < timeMs; });
    const std::size_t k = static_cast<std::size_t>(chunk - mChunks.begin());
    // The head is filled only up to mHeadCount; what lies beyond is left over from earlier samples
    // or unset, and must not be searched.
    const std::size_t count = k == mChunks.size() ? mHeadCount : ChunkSamples;
    const std::int64_t *time = timeColumn(k);
    const std::size_t within =
        static_cast<std::size_t>(std::lower_bound(time, time + count, timeMs) - time);
    // When no sample reaches `timeMs`, this comes to mTotal, and the subtraction below turns it
    // into size().
    const std::uint64_t sequence =
        (k == mChunks.size() ? headFirstSequence() : chunk->firstSequence()) + within;
    // Samples of the oldest chunk that already left the ring are all earlier than those kept.
    return static_cast<std::size_t>(std::max(sequence, firstSequence()) - firstSequence());
}

std::size_t SampleRing::memoryBytes() const
{
    std::size_t bytes = sizeof(*this) + sizeof(ChunkColumns) + mScratch.capacity();
    for (const SealedChunk &c : mChunks)
        bytes += c.memoryBytes();
    const auto decoded = [](const auto &d) {
        return d.values ? sizeof(*d.values) : std::size_t{0};
    };
    bytes += decoded(mTime) + decoded(mWall) + decoded(mStatus);
    for (const auto &s : mSeries)
        bytes += decoded(s);
    return bytes;
}

} // namespace Project2::Record

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/SampleChunk.h"

#include "record/BitStream.h"

#include <algorithm>
#include <limits>

namespace Project2::Record {

namespace {

// Packs a full chunk of N samples into one byte buffer and unpacks it again one column at a time.
// The constructor writes a bit stream per column, in the order time, wall, status, then the
// series, and notes where each stream ends, so a reader can start at any of them. Each encoder has
// a decoder that mirrors its codes bit for bit, and the two must change together. A column that
// holds steady is cut to its opening value, which the decoder recognises by the stream's size
// alone. Wall times are stored relative to the time column, so reading them decodes that column
// too.
constexpr std::size_t N = ChunkSamples;

// The longest codes below, for the offsets' width: time 4 + 64 bits, wall 2 + 64, status 1 + 2,
// a series 3 + 16; each stream's first value in full.
static_assert((64 + (N - 1) * 68) / 8 + (64 + (N - 1) * 66) / 8 + (2 + (N - 1) * 3) / 8 +
                      SeriesCount * ((16 + (N - 1) * 19) / 8 + 1) + 8 <
                  std::numeric_limits<std::uint16_t>::max(),
              "a chunk's streams must stay addressable by 16-bit offsets");

// Puts the sign in the lowest bit, so that small changes either way give small numbers: 0, -1, 1,
// -2 become 0, 1, 2, 3.
std::uint64_t zigzag(std::int64_t v)
{
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

std::int64_t unzigzag(std::uint64_t z)
{
    return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
}

// Differences in wrap-around arithmetic: any two clock readings, however far apart, round-trip.
std::int64_t minus(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

std::int64_t plus(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// `from` must be at least 1, as the entry before it is the one compared with.
template <typename T> bool allEqual(const T *values, std::size_t from)
{
    return std::all_of(values + from, values + N, [&](T v) { return v == values[from - 1]; });
}

// Delta of delta: 0 | 10 + 7 bits | 110 + 9 | 1110 + 12 | 1111 + 64, signed by zigzag.
void putTimeChange(BitWriter &out, std::int64_t dod)
{
    // Seven bits hold changes from -64 to 63. A change of -3 gives z = 5, written as 10 0000101.
    const std::uint64_t z = zigzag(dod);
    if (z == 0)
        out.put(0, 1);
    else if (z < (1u << 7))
        out.put((0b10u << 7) | static_cast<std::uint32_t>(z), 9);
    else if (z < (1u << 9))
        out.put((0b110u << 9) | static_cast<std::uint32_t>(z), 12);
    else if (z < (1u << 12))
        out.put((0b1110u << 12) | static_cast<std::uint32_t>(z), 16);
    else {
        // Prefix and value go out separately, as 68 bits fit no single integer.
        out.put(0b1111u, 4);
        out.put64(z);
    }
}

std::int64_t getTimeChange(BitReader &in)
{
    // Looks at four bits without consuming them, since the prefix may be shorter; each branch then
    // skips just its own prefix.
    const std::uint32_t prefix = in.peek(4);
    if ((prefix & 0b1000) == 0) {
        in.skip(1);
        return 0;
    }
    if ((prefix & 0b0100) == 0) {
        in.skip(2);
        return unzigzag(in.get(7));
    }
    if ((prefix & 0b0010) == 0) {
        in.skip(3);
        return unzigzag(in.get(9));
    }
    in.skip(4);
    if ((prefix & 0b0001) == 0)
        return unzigzag(in.get(12));
    return unzigzag(in.get64());
}

// A register's change: 0 | 10 + 4 bits | 110 + 8 | 111 + the value itself.
void putValue(BitWriter &out, std::uint16_t previous, std::uint16_t value)
{
    // The difference is taken modulo 65536, so a step from 65535 to 0 counts as +1 (z = 2, six
    // bits in all).
    const auto change = static_cast<std::int16_t>(static_cast<std::uint16_t>(value - previous));
    const std::uint64_t z = zigzag(change);
    if (z == 0)
        out.put(0, 1);
    else if (z < (1u << 4))
        out.put((0b10u << 4) | static_cast<std::uint32_t>(z), 6);
    else if (z < (1u << 8))
        out.put((0b110u << 8) | static_cast<std::uint32_t>(z), 11);
    else
        out.put((0b111u << 16) | value, 19);
}

std::uint16_t getValue(BitReader &in, std::uint16_t previous)
{
    const std::uint32_t prefix = in.peek(3);
    if ((prefix & 0b100) == 0) {
        in.skip(1);
        return previous;
    }
    if ((prefix & 0b010) == 0) {
        in.skip(2);
        // The cast wraps the sum back into 16 bits: 0 with a change of -1 gives 65535, matching
        // putValue.
        return static_cast<std::uint16_t>(previous + unzigzag(in.get(4)));
    }
    in.skip(3);
    if ((prefix & 0b001) == 0)
        return static_cast<std::uint16_t>(previous + unzigzag(in.get(8)));
    return static_cast<std::uint16_t>(in.get(16));
}

void encodeTime(BitWriter &out, const std::int64_t *time)
{
    std::int64_t delta = minus(time[1], time[0]);
    out.put64(static_cast<std::uint64_t>(delta));
    // With equal intervals the stream stays at 8 bytes, the size decodeTime tests for. Otherwise
    // times 1000, 1100, 1200, 1305 store the delta 100, then the changes 0 and 5.
    bool steady = true;
    for (std::size_t i = 2; i < N && steady; ++i)
        steady = minus(time[i], time[i - 1]) == delta;
    if (steady)
        return;
    for (std::size_t i = 2; i < N; ++i) {
        const std::int64_t next = minus(time[i], time[i - 1]);
        putTimeChange(out, minus(next, delta));
        delta = next;
    }
}

void encodeWall(BitWriter &out, const std::int64_t *time, const std::int64_t *wall)
{
    std::array<std::int64_t, N> offset;
    // The offset stays constant while both clocks advance together, however uneven the passes are.
    for (std::size_t i = 0; i < N; ++i)
        offset[i] = minus(wall[i], time[i]);
    out.put64(static_cast<std::uint64_t>(offset[0]));
    if (allEqual(offset.data(), 1))
        return;
    for (std::size_t i = 1; i < N; ++i) {
        const std::uint64_t z = zigzag(minus(offset[i], offset[i - 1]));
        if (z == 0)
            out.put(0, 1);
        else if (z < (1u << 8))
            out.put((0b10u << 8) | static_cast<std::uint32_t>(z), 10);
        else {
            // A large jump stores the new offset itself, not the difference, so the decoder
            // replaces its offset here instead of adding to it.
            out.put(0b11u, 2);
            out.put64(static_cast<std::uint64_t>(offset[i]));
        }
    }
}

void encodeStatus(BitWriter &out, const std::uint8_t *status)
{
    // A status has two bits, so its values must stay within 0 to 3.
    out.put(status[0], 2);
    if (allEqual(status, 1))
        return;
    for (std::size_t i = 1; i < N; ++i) {
        if (status[i] == status[i - 1])
            out.put(0, 1);
        else
            out.put((1u << 2) | status[i], 3);
    }
}

void encodeSeries(BitWriter &out, const std::uint16_t *values)
{
    out.put(values[0], 16);
    if (allEqual(values, 1))
        return;
    for (std::size_t i = 1; i < N; ++i)
        putValue(out, values[i - 1], values[i]);
}

} // namespace

// The columns must be full, as the encoders read N entries through bare pointers. `scratch`
// belongs to the caller and loses its former content.
SealedChunk::SealedChunk(const ChunkColumns &columns, std::uint64_t firstSequence,
                         std::vector<std::uint8_t> &scratch)
    : mFirstSequence(firstSequence)
    , mFirstTime(columns.time.front())
    , mLastTime(columns.time.back())
{
    scratch.clear();
    // The writer is finished before the size is taken, so that the stream's last partial byte
    // counts; the end of stream k is the start of stream k + 1.
    const auto streamDone = [&](std::size_t k, BitWriter &out) {
        out.finish();
        mOffsets[k + 1] = static_cast<std::uint16_t>(scratch.size());
    };
    {
        BitWriter out(scratch);
        encodeTime(out, columns.time.data());
        streamDone(TimeStream, out);
    }
    {
        BitWriter out(scratch);
        encodeWall(out, columns.time.data(), columns.wall.data());
        streamDone(WallStream, out);
    }
    {
        BitWriter out(scratch);
        encodeStatus(out, columns.status.data());
        streamDone(StatusStream, out);
    }
    for (std::size_t s = 0; s < SeriesCount; ++s) {
        BitWriter out(scratch);
        encodeSeries(out, columns.values[s].data());
        streamDone(FirstSeriesStream + s, out);
    }
    mBytes.assign(scratch.begin(), scratch.end());
}

// `out` needs room for N entries, as in the other decoders. The first time comes from the member,
// since the stream begins with the first delta.
void SealedChunk::decodeTime(std::int64_t *out) const
{
    BitReader in(stream(TimeStream), streamSize(TimeStream));
    std::int64_t delta = static_cast<std::int64_t>(in.get64());
    out[0] = mFirstTime;
    out[1] = plus(mFirstTime, delta);
    const bool steady = streamSize(TimeStream) == 8;
    for (std::size_t i = 2; i < N; ++i) {
        if (!steady)
            delta = plus(delta, getTimeChange(in));
        out[i] = plus(out[i - 1], delta);
    }
}

void SealedChunk::decodeWall(std::int64_t *out) const
{
    BitReader in(stream(WallStream), streamSize(WallStream));
    std::int64_t offset = static_cast<std::int64_t>(in.get64());
    const bool steady = streamSize(WallStream) == 8;
    std::array<std::int64_t, N> time;
    decodeTime(time.data());
    out[0] = plus(time[0], offset);
    for (std::size_t i = 1; i < N; ++i) {
        // Testing `steady` first keeps a shortened stream from being read past its only value.
        if (!steady && in.bit()) {
            if (!in.bit())
                offset = plus(offset, unzigzag(in.get(8)));
            else
                offset = static_cast<std::int64_t>(in.get64());
        }
        out[i] = plus(time[i], offset);
    }
}

void SealedChunk::decodeStatus(std::uint8_t *out) const
{
    BitReader in(stream(StatusStream), streamSize(StatusStream));
    out[0] = static_cast<std::uint8_t>(in.get(2));
    // A varying column takes at least 2 + (N - 1) + 2 bits, which exceeds one byte only from N = 6
    // on; a smaller chunk would make this test ambiguous.
    const bool steady = streamSize(StatusStream) == 1;
    for (std::size_t i = 1; i < N; ++i)
        out[i] = !steady && in.bit() ? static_cast<std::uint8_t>(in.get(2)) : out[i - 1];
}

void SealedChunk::decodeSeries(std::size_t series, std::uint16_t *out) const
{
    const std::size_t k = FirstSeriesStream + series;
    BitReader in(stream(k), streamSize(k));
    out[0] = static_cast<std::uint16_t>(in.get(16));
    // Two bytes are the first value alone, so it fills the whole column.
    if (streamSize(k) == 2) {
        std::fill(out + 1, out + N, out[0]);
        return;
    }
    for (std::size_t i = 1; i < N; ++i)
        out[i] = getValue(in, out[i - 1]);
}

} // namespace Project2::Record

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Project2::Record {

// Bits appended most significant first to a byte vector; finish() pads the last byte with zeros,
// so each stream of a chunk starts on a byte of its own.
class BitWriter
{
public:
    explicit BitWriter(std::vector<std::uint8_t> &out)
        : mOut(out)
    {}

    // The low `bits` bits of `value`, 0 < bits <= 32.
    void put(std::uint32_t value, int bits)
    {
        mAcc = (mAcc << bits) | (value & ((std::uint64_t{1} << bits) - 1));
        mCount += bits;
        while (mCount >= 8) {
            mCount -= 8;
            mOut.push_back(static_cast<std::uint8_t>(mAcc >> mCount));
        }
    }
    void put64(std::uint64_t value)
    {
        put(static_cast<std::uint32_t>(value >> 32), 32);
        put(static_cast<std::uint32_t>(value), 32);
    }
    void finish()
    {
        if (mCount > 0)
            put(0, 8 - mCount);
    }

private:
    std::vector<std::uint8_t> &mOut;
    std::uint64_t mAcc = 0;
    int mCount = 0;
};

// Reads what a BitWriter wrote, from a 64-bit window refilled a byte at a time, so a code's
// prefix is looked at in one go (peek) rather than bit by bit. Reading past the end yields zero
// bits: a stream is read only as far as its chunk's sample count, which its writer wrote in full.
class BitReader
{
public:
    BitReader(const std::uint8_t *data, std::size_t size)
        : mData(data)
        , mEnd(data + size)
    {}

    // The next `bits` bits (0 < bits <= 32) without taking them.
    std::uint32_t peek(int bits)
    {
        if (mCount < bits)
            refill();
        return static_cast<std::uint32_t>(mAcc >> (64 - bits));
    }
    void skip(int bits)
    {
        mAcc <<= bits;
        mCount -= bits;
    }
    std::uint32_t get(int bits)
    {
        const std::uint32_t v = peek(bits);
        skip(bits);
        return v;
    }
    bool bit() { return get(1) != 0; }
    std::uint64_t get64()
    {
        const std::uint64_t high = get(32);
        return (high << 32) | get(32);
    }

private:
    // Fills the window up to 57 or more bits (the bits kept are the most significant).
    void refill()
    {
        while (mCount <= 56) {
            const std::uint64_t byte = mData < mEnd ? *mData++ : 0u;
            mAcc |= byte << (56 - mCount);
            mCount += 8;
        }
    }

    const std::uint8_t *mData;
    const std::uint8_t *mEnd;
    std::uint64_t mAcc = 0; // the next bits, most significant first
    int mCount = 0;
};

} // namespace Project2::Record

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

// Reads what a BitWriter wrote. Reading past the end yields zero bits: a stream is read only as
// far as its chunk's sample count, which its writer wrote in full.
class BitReader
{
public:
    BitReader(const std::uint8_t *data, std::size_t size)
        : mData(data)
        , mEnd(data + size)
    {}

    std::uint32_t get(int bits)
    {
        while (mCount < bits) {
            mAcc = (mAcc << 8) | (mData < mEnd ? *mData++ : 0u);
            mCount += 8;
        }
        mCount -= bits;
        return static_cast<std::uint32_t>((mAcc >> mCount) & ((std::uint64_t{1} << bits) - 1));
    }
    bool bit() { return get(1) != 0; }
    std::uint64_t get64()
    {
        const std::uint64_t high = get(32);
        return (high << 32) | get(32);
    }

private:
    const std::uint8_t *mData;
    const std::uint8_t *mEnd;
    std::uint64_t mAcc = 0;
    int mCount = 0;
};

} // namespace Project2::Record

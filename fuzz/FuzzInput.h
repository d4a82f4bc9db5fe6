// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Project2::Fuzz {

// Takes the harness's parameters from the front of the fuzzer's bytes; what is left is the
// frame. Missing bytes read as 0, so every input is usable.
class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size)
        : mBytes(data, size)
    {}

    std::uint8_t byte()
    {
        if (mBytes.empty())
            return 0;
        const std::uint8_t b = mBytes.front();
        mBytes = mBytes.subspan(1);
        return b;
    }
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() << 8 | byte()); }
    std::span<const std::uint8_t> rest() const { return mBytes; }

private:
    std::span<const std::uint8_t> mBytes;
};

} // namespace Project2::Fuzz

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstdint>

// A calibration coefficient travels as a signed 16-bit register; the boxes offer -20..20.
namespace Project2::CalibrationCoefficient {

inline constexpr int Min = -20;
inline constexpr int Max = 20;

constexpr std::uint16_t ToRegister(int value)
{
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
}

constexpr int FromRegister(std::uint16_t value)
{
    return static_cast<std::int16_t>(value);
}

// A coefficient the box cannot hold is shown at the nearer end of its range; only a change the
// user makes is ever sent, so the clamped number does not reach the ballast by itself.
constexpr int Shown(std::uint16_t value)
{
    return std::clamp(FromRegister(value), Min, Max);
}

} // namespace Project2::CalibrationCoefficient

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/LineCodes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

// Rules of the ballast's Modbus settings group that do not depend on any control: what the
// auto-off time box puts, and whether the ballast's line settings can be taken over by the
// connection after a save.
namespace Project2::DeviceModbusRules {

inline constexpr int AutoOffMinSeconds = 30;
inline constexpr int AutoOffMaxSeconds = 512;

// The ballast has no auto-off time between 1 and 29 s. A step up from 0 therefore switches the
// auto-off on at its shortest time, and a step down from 30 switches it off; a number typed in
// that gap goes to the nearer of the two.
constexpr std::uint16_t AutoOffTimeFor(int entered)
{
    const int seconds = std::clamp(entered, 0, AutoOffMaxSeconds);
    if (seconds >= 1 && seconds <= 15)
        return AutoOffMinSeconds;
    if (seconds >= 16 && seconds < AutoOffMinSeconds)
        return 0;
    return static_cast<std::uint16_t>(seconds);
}

// On and off are not a register of their own: a time the ballast cannot use counts as off.
constexpr bool AutoOffIsOn(std::uint16_t seconds)
{
    return seconds >= AutoOffMinSeconds;
}

// What a click on the auto-off switch puts.
constexpr std::uint16_t AutoOffToggled(std::uint16_t seconds)
{
    return AutoOffIsOn(seconds) ? 0 : AutoOffMinSeconds;
}

// The ballast's and the connection's lists hold the line codes' entries in code order: a list's
// index is also the ballast's register code.
inline constexpr int BaudEntries = static_cast<int>(BaudRates.size());
inline constexpr int StopBitsEntries = static_cast<int>(StopBitsChoices.size());
inline constexpr int ParityEntries = static_cast<int>(Parities.size());

// The list index that shows a register code; a code beyond the list shows no selection rather
// than a wrong one.
constexpr int ListIndexFor(std::uint16_t code, int entries)
{
    return code < entries ? static_cast<int>(code) : -1;
}

constexpr std::optional<int> BaudRateAt(int index)
{
    if (index < 0 || index >= static_cast<int>(BaudRates.size()))
        return std::nullopt;
    return BaudRates[static_cast<std::size_t>(index)];
}

} // namespace Project2::DeviceModbusRules

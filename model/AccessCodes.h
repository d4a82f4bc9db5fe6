// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BuildConfig.h"

#include <array>
#include <cstdint>

// The five codes that the ballast checks, written into the login and command registers.
namespace Project2::AccessCodes {

inline constexpr std::uint16_t Service = BuildConfig::ServiceCode;
inline constexpr std::uint16_t SuperService = BuildConfig::SuperServiceCode;
inline constexpr std::uint16_t Save = BuildConfig::SaveCode;
inline constexpr std::uint16_t ResetLampResource = BuildConfig::ResetLampResourceCode;
inline constexpr std::uint16_t ResetMaxPoints = BuildConfig::ResetMaxPointsCode;

namespace Detail {
constexpr bool allDistinct()
{
    constexpr std::array<std::uint16_t, 5> codes{Service, SuperService, Save, ResetLampResource,
                                                 ResetMaxPoints};
    for (std::size_t i = 0; i < codes.size(); ++i)
        for (std::size_t j = i + 1; j < codes.size(); ++j)
            if (codes[i] == codes[j])
                return false;
    return true;
}
} // namespace Detail

static_assert(Detail::allDistinct(), "the five access codes must differ from each other");
// The saving state shares the save register: 0 saved, 1 unsaved changes, 0xFFFF failed.
static_assert(Save != 0 && Save != 1 && Save != 0xFFFF,
              "the save code must not look like a saving state");
// 0 in the login register means "leave service mode".
static_assert(Service != 0 && SuperService != 0, "a login code of 0 would mean logout");

} // namespace Project2::AccessCodes

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// What the ballast's state code and error flags mean, in English, for what is read by people
// and scripts outside the window (the window's own texts are Russian, with their English in its
// translation; these are the same English).
namespace Project2::StateNames {

inline constexpr std::array<std::string_view, 16> SystemStates{
    "Waiting for mains voltage",
    "Off",
    "Start delay",
    "Preparing lamp start",
    "Electrode preheating",
    "Ignition",
    "Holding the discharge",
    "Lamp on",
    "Critical fault",
    "Ballast overheated",
    "Checking leakage from the lamp cable to earth or other circuits",
    "Switching on the mains relay",
    "Checking leakage inside the lamp cable",
    "Switching on the lamp relay",
    "Checking the lamp electrodes",
    "Switching off the lamp relay",
};

// Bit i of ErrorsFlags and CaptureErrorsFlags, as the window's flag boxes name it.
inline constexpr std::array<std::string_view, 16> ErrorFlags{
    "ACU_MIN",   "ACU_MAX",     "ACU",          "DISCH_IGN", "LAMP_BRC", "LAMP_SHC",
    "LEAKAGE",   "INVERTOR",    "LAMP_DIODE",   "LAMP_STAB", "OVERHEAT", "CAT_HEAT",
    "HW_EEPROM", "DATA_EEPROM", "MB_CON_BREAK", "RESERVED",
};

// The state's name; empty for a code the ballast does not define.
constexpr std::string_view SystemStateName(std::uint16_t code)
{
    return code < SystemStates.size() ? SystemStates[code] : std::string_view{};
}

// The names of the flags set in `word`, bit 0 first.
inline std::vector<std::string_view> SetFlagNames(std::uint16_t word)
{
    std::vector<std::string_view> names;
    for (std::size_t bit = 0; bit < ErrorFlags.size(); ++bit)
        if (word & (1u << bit))
            names.push_back(ErrorFlags[bit]);
    return names;
}

} // namespace Project2::StateNames

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/Series.h"

namespace Project2::Record {

// Ties the hand-numbered enum S to the Series table at compile time and looks up a series by its
// column name. The assertions check entries spread through the table, so a row put in or taken out
// ahead of a checked one stops the build instead of shifting the indices unnoticed.
static_assert(Series[index(S::SystemState)].name == "SystemState");
static_assert(Series[index(S::LampCurrent_mA)].name == "LampCurrent_mA");
static_assert(Series[index(S::DischargeFrequency_kHz)].name == "DischargeFrequency_kHz");
static_assert(Series[index(S::UartErrors_Pcs)].name == "UartErrors_Pcs");
static_assert(Series[index(S::InputServiceLogin)].name == "InputServiceLogin");
static_assert(Series[index(S::CommandSaveSetting)].name == "CommandSaveSetting");

std::optional<std::size_t> seriesByName(std::string_view name)
{
    // The match is exact, including upper and lower case.
    for (std::size_t i = 0; i < SeriesCount; ++i)
        if (Series[i].name == name)
            return i;
    return std::nullopt;
}

} // namespace Project2::Record

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Project2::Record {

// The values a recording keeps for every pass: the whole input block as the ballast's cells name
// it, and the holding registers that tell what the user asked for (on/off, online level), which
// service mode is active and how the last save went. Those last two registers carry access codes:
// a sample keeps the service level and the save state instead (see recordedValue).
enum class Block : std::uint8_t { Input, Holding };

struct SeriesInfo
{
    std::string_view name; // the cell's name, also the CSV column
    std::string_view unit; // as written in the recording's header
    std::uint16_t reg;     // register number
    bool isSigned;         // two's complement (temperature)
};

inline constexpr std::array<SeriesInfo, 33> Series{{
    {"ACVoltage_V", "V", 30001, false},
    {"LoadACPower_Wt", "W", 30002, false},
    {"LoadACPower_Prc", "%", 30003, false},
    {"Temperature_Deg", "degC", 30004, true},
    {"ErrorsFlags", "bits", 30005, false},
    {"CaptureErrorsFlags", "bits", 30006, false},
    {"SystemState", "code", 30007, false},
    {"VexoResource_Hours", "h", 30008, false},
    {"VexoResource_Minutes", "min", 30009, false},
    {"LampResource_Hours", "h", 30010, false},
    {"LampResource_Minutes", "min", 30011, false},
    {"StartLampCounter_Pcs", "pcs", 30012, false},
    {"TimeBeforStart_Sec", "s", 30013, false},
    {"LampCurrent_mA", "mA", 30014, false},
    {"LampCurrent_Prc", "%", 30015, false},
    {"MaxTemperaturePoint_Deg", "degC", 30020, false},
    {"MaxTemperaturePoint_Hours", "h", 30021, false},
    {"MaxTemperaturePoint_Minutes", "min", 30022, false},
    {"MaxVoltagePoint_V", "V", 30023, false},
    {"MaxVoltagePoint_Hours", "h", 30024, false},
    {"MaxVoltagePoint_Minutes", "min", 30025, false},
    {"DischargeFrequency_kHz", "kHz", 30026, false},
    {"CathodesFrequency_kHz", "kHz", 30027, false},
    {"UartErrors_Pcs", "pcs", 30031, false},
    {"LeakageFromLampCablePoint_Hours", "h", 30033, false},
    {"LeakageFromLampCablePoint_Minutes", "min", 30034, false},
    {"LeakageInLampCablePoint_Hours", "h", 30035, false},
    {"LeakageInLampCablePoint_Minutes", "min", 30036, false},
    {"SetupForStab_Prc", "%", 30041, false},
    {"OnLineSwitchOnOff", "on/off", 40001, false},
    {"OnLineSetPower_Prc", "%", 40002, false},
    {"InputServiceLogin", "level", 40014, false},
    {"CommandSaveSetting", "state", 40015, false},
}};

inline constexpr std::size_t SeriesCount = Series.size();

// Series by name, for the code that needs one of them in particular.
enum class S : std::uint8_t {
    ACVoltage_V = 0,
    LoadACPower_Wt = 1,
    Temperature_Deg = 3,
    ErrorsFlags = 4,
    CaptureErrorsFlags = 5,
    SystemState = 6,
    TimeBeforStart_Sec = 12,
    LampCurrent_mA = 13,
    DischargeFrequency_kHz = 21,
    CathodesFrequency_kHz = 22,
    UartErrors_Pcs = 23,
    OnLineSwitchOnOff = 29,
    OnLineSetPower_Prc = 30,
    InputServiceLogin = 31,
    CommandSaveSetting = 32,
};

constexpr std::size_t index(S s)
{
    return static_cast<std::size_t>(s);
}

// The index of the series with this column name.
std::optional<std::size_t> seriesByName(std::string_view name);

// A raw register value as the recording states it (signed where the register is).
constexpr double physical(std::size_t series, std::uint16_t raw)
{
    return Series[series].isSigned ? static_cast<double>(static_cast<std::int16_t>(raw))
                                   : static_cast<double>(raw);
}

} // namespace Project2::Record

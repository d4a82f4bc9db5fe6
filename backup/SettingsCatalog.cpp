// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/SettingsCatalog.h"

#include "model/LineCodes.h"
#include "model/RegisterMap.h"

#include <array>
#include <cstdio>

namespace Project2::Backup {

namespace {

using K = ValueKind;
using L = Level;

// The highest code of a list whose index is the register's code.
template <typename List> constexpr int LastCode(const List &list)
{
    // A list of three entries has codes 0 to 2, so the result serves directly as the inclusive max
    // of a catalog row.
    return static_cast<int>(list.size()) - 1;
}

// Limits are those of the window's editors, so a file never asks for what the window could not.
const std::array<StoredSetting, 21> Catalog{{
    {"DeviceModbusAddress", &DeviceModbusAddress, L::Service, K::Number, MinSlaveAddress,
     MaxSlaveAddress, ""},
    {"DeviceModbusBaudRate", &DeviceModbusBaudRate, L::Service, K::BaudCode, 0, LastCode(BaudRates),
     "bit/s"},
    {"DeviceModbusParity", &DeviceModbusParity, L::Service, K::Parity, 0, LastCode(Parities), ""},
    {"DeviceModbusStopBits", &DeviceModbusStopBits, L::Service, K::StopBits, 0,
     LastCode(StopBitsChoices), ""},
    {"NominalLampPower_Wt", &NominalLampPower_Wt, L::Service, K::Number, 0, 1000, "W"},
    {"AfterPowerUpTimeBeforStart_Sec", &AfterPowerUpTimeBeforStart_Sec, L::Service, K::Number, 0,
     255, "s"},
    {"HeatingLamp_Prc", &HeatingLamp_Prc, L::Service, K::Number, 0, 100, "%"},
    {"HeatingLampTime_Sec", &HeatingLampTime_Sec, L::Service, K::Number, 0, 255, "s"},
    {"ACVoltageCalibrateCoefficient", &ACVoltageCalibrateCoefficient, L::SuperService, K::Signed,
     -20, 20, ""},
    {"ACLoadPowerCalibrateCoefficient", &ACLoadPowerCalibrateCoefficient, L::SuperService,
     K::Signed, -20, 20, ""},
    {"HeatingCathodesTime_Sec", &HeatingCathodesTime_Sec, L::Service, K::Number, 0, 15, "s"},
    {"LampStartMode", &LampStartMode, L::Service, K::Number, 0, 7, ""},
    {"AfterPowerUpSwitchOnOff", &AfterPowerUpSwitchOnOff, L::Normal, K::Number, 0, 1, ""},
    {"AfterPowerUpSetPower_Prc", &AfterPowerUpSetPower_Prc, L::Service, K::Number, 75, 100, "%"},
    {"DeviceModbusAutoOffTimeIfDisconnected_Sec", &DeviceModbusAutoOffTimeIfDisconnected_Sec,
     L::Service, K::AutoOff, 30, 512, "s"},
    {"LampStabMode", &LampStabMode, L::Service, K::Number, 0, 1, ""},
    {"NominalLampCurrent_mA", &NominalLampCurrent_mA, L::Service, K::Milliamp, 0, 10000, "A"},
    {"HeatingCathodesCurrent_mA", &HeatingCathodesCurrent_mA, L::Service, K::Milliamp, 0, 10000,
     "A"},
    {"LampCurrentCalibrateCoefficient", &LampCurrentCalibrateCoefficient, L::SuperService,
     K::Signed, -20, 20, ""},
    {"LeakageFromLampCableProtection_OnOff", &LeakageFromLampCableProtection_OnOff, L::Service,
     K::Number, 0, 1, ""},
    {"LeakageInLampCableProtection_OnOff", &LeakageInLampCableProtection_OnOff, L::Service,
     K::Number, 0, 1, ""},
}};

// The auto-off switch sets these two; any other time needs the time box.
constexpr std::uint16_t AutoOffSwitchedOff = 0;
// Equal to the minimum of the auto-off row in the catalog, so both positions of the switch also
// pass InRange().
constexpr std::uint16_t AutoOffSwitchedOn = 30;

} // namespace

std::span<const StoredSetting> Settings()
{
    // The span views static storage and stays valid while the program runs. The order of the rows
    // is part of the contract: file values and device values are stored by position.
    return Catalog;
}

const StoredSetting *FindSetting(std::string_view name)
{
    // Compares the text, not the pointers, and is case-sensitive. The returned pointer refers to
    // the catalog's own row, which is what SettingIndex() needs.
    for (const auto &setting : Catalog)
        if (name == setting.name)
            return &setting;
    return nullptr;
}

std::size_t SettingIndex(const StoredSetting &setting)
{
    // Pointer distance from the first row, so `setting` must be a reference into the catalog and
    // not a copy of a row. HeatingLamp_Prc, the seventh row, gives 6.
    return static_cast<std::size_t>(&setting - Catalog.data());
}

bool InRange(const StoredSetting &setting, std::uint16_t raw)
{
    // The register is unsigned, so a signed setting is reinterpreted before it is compared: raw
    // 65516 is -20 and passes a minimum of -20, while 65515 is -21 and fails.
    const int v = setting.kind == ValueKind::Signed ? static_cast<std::int16_t>(raw) : raw;
    // Off lies below the row's minimum of 30 and has to be let through before the range test; 1 to
    // 29 are still refused.
    if (setting.kind == ValueKind::AutoOff && v == 0)
        return true;
    return v >= setting.min && v <= setting.max;
}

std::string RangeText(const StoredSetting &setting)
{
    const std::string range = std::to_string(setting.min) + ".." + std::to_string(setting.max);
    // The zero that InRange() accepts on its own lies outside min..max, so the text has to name it
    // separately.
    return setting.kind == ValueKind::AutoOff ? "0 or " + range : range;
}

Level RequiredLevel(const StoredSetting &setting, std::uint16_t raw)
{
    // Depends on the value as well as the setting: an auto-off time of 30 needs only Normal, while
    // 60 falls through to the row's own level, Service.
    if (setting.kind == ValueKind::AutoOff &&
        (raw == AutoOffSwitchedOff || raw == AutoOffSwitchedOn))
        return Level::Normal;
    return setting.level;
}

bool IsLineSetting(const StoredSetting &setting)
{
    // Tests a span of register numbers, inclusive at both ends, so a setting placed between the
    // address and the stop bits counts as a line setting without being named here.
    const std::uint16_t n = setting.registerNumber();
    return n >= DeviceModbusAddress.GetAddress() && n <= DeviceModbusStopBits.GetAddress();
}

bool IsCalibration(const StoredSetting &setting)
{
    // Identity of the cell decides, not of the row, so this also works on a copied StoredSetting.
    return setting.cell == &ACVoltageCalibrateCoefficient ||
           setting.cell == &ACLoadPowerCalibrateCoefficient ||
           setting.cell == &LampCurrentCalibrateCoefficient;
}

std::string EngineeringText(const StoredSetting &setting, std::uint16_t raw)
{
    switch (setting.kind) {
    case ValueKind::Signed:
        // Without the cast a coefficient of -3 would be shown as 65533.
        return std::to_string(static_cast<std::int16_t>(raw));
    case ValueKind::Milliamp: {
        // One decimal, cut rather than rounded, as the window's current boxes show it.
        char text[32];
        // Integer arithmetic does the cutting: 1999 mA gives 1 and 999 / 100 = 9, so "1.9" and not
        // "2.0".
        std::snprintf(text, sizeof text, "%u.%u", raw / 1000u, raw % 1000u / 100u);
        return text;
    }
    case ValueKind::BaudCode:
        return std::to_string(baudFromCode(raw).value_or(raw));
    case ValueKind::Parity:
        if (const auto parity = parityFromCode(raw))
            return std::string(parityLabel(*parity));
        return std::to_string(raw);
    case ValueKind::StopBits:
        if (const auto stopBits = stopBitsFromCode(raw))
            return std::to_string(stopBitsCount(*stopBits));
        return std::to_string(raw);
    case ValueKind::Number:
    case ValueKind::AutoOff:
        return std::to_string(raw);
    }
    // Reached only when kind holds none of the enumerators. The switch has no default label, so a
    // compiler can warn when a new ValueKind is not handled.
    return std::to_string(raw);
}

} // namespace Project2::Backup

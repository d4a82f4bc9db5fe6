// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/ServiceLevel.h"
#include "model/VexoDataClass.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The ballast's stored settings as a settings file knows them: which holding cells belong in a
// file, what values each may take, which service level may change it, and how a person reads it.
//
// Left out on purpose: the service login, the save and reset commands (40014-40017: codes, not
// settings), the online switch and level (what the lamp does now, not what the ballast keeps) and
// the second name of 40035, whose register the auto-off time already covers.
namespace Project2::Backup {

using Level = ServiceLevel;

// How the register's raw value is judged and shown.
enum class ValueKind {
    Number,   // unsigned, min..max
    Signed,   // two's complement, min..max
    AutoOff,  // 0 (off) or min..max seconds
    Milliamp, // min..max mA, shown in amperes
    BaudCode, // index of the rate list
    Parity,   // 0 none, 1 even, 2 odd
    StopBits, // 0 one, 1 two
};

struct StoredSetting
{
    const char *name; // the cell's name: the setting's key in a file
    VexoDataClass *cell;
    Level level; // the lowest level at which the window lets a user change it
    ValueKind kind;
    int min;
    int max;
    const char *unit; // unit of the engineering value; "" when there is none

    std::uint16_t registerNumber() const { return cell->GetAddress(); }
};

// Every setting of a file, in register order; the ballast's line settings are among them.
std::span<const StoredSetting> Settings();
const StoredSetting *FindSetting(std::string_view name);
std::size_t SettingIndex(const StoredSetting &setting);

// A register value the window could have written: refused in a file before anything is sent.
bool InRange(const StoredSetting &setting, std::uint16_t raw);
// The allowed values in words, e.g. "0..1000", "-20..20", "0 or 30..512".
std::string RangeText(const StoredSetting &setting);

// The level needed to write `raw`. The auto-off switch works at every level but only sets 0 or
// 30; any other time needs the time box, which service mode unlocks.
Level RequiredLevel(const StoredSetting &setting, std::uint16_t raw);

// The ballast's line settings: written last in a restore, so that nothing after them depends on
// when the ballast starts using them.
bool IsLineSetting(const StoredSetting &setting);

// The three calibration coefficients (mains voltage, drawn power, lamp current): each corrects
// one ballast's own measuring circuit against a meter, so they belong to that ballast alone.
bool IsCalibration(const StoredSetting &setting);

// The value as the window shows it: amperes with one decimal for the currents, the rate for the
// rate code, the parity's name, the number of stop bits, signed coefficients. Raw values the
// lists do not know are shown as the raw number.
std::string EngineeringText(const StoredSetting &setting, std::uint16_t raw);

} // namespace Project2::Backup

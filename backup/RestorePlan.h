// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsCatalog.h"
#include "backup/SettingsCompare.h"
#include "backup/SettingsFile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Project2::Backup {

struct PlannedWrite
{
    const StoredSetting *setting = nullptr;
    std::optional<std::uint16_t> device; // what the ballast held when planned
    std::uint16_t value = 0;             // what the file asks for
};

// Why a differing setting was not planned for writing.
enum class SkipReason {
    Level,          // the present service level may not change it (`required` may)
    OwnCalibration, // a calibration coefficient, and the restore keeps the ballast's own
};

struct SkippedSetting
{
    const StoredSetting *setting = nullptr;
    std::uint16_t value = 0;
    Level required = Level::Service; // the level that would allow it
    SkipReason reason = SkipReason::Level;
};

// Whether a restore takes the ballast's line settings (address, rate, parity, stop bits) from
// the file. One file often serves every ballast of a plant, and each of them sits at its own
// address on the shared line: copying the file's address would put two ballasts on one. So they
// are kept unless the user asks for them, and then the new address is checked first
// (LineAddressCheck.h).
enum class LineSettingsPolicy { Keep, Restore };

// Whether a restore takes the calibration coefficients from the file. A ballast's coefficients
// correct its own measuring circuit (IsCalibration), so a restore that writes one file into many
// ballasts keeps each one's own, at any level: another ballast's corrections would make its
// readings wrong. A restore into one ballast (its own backup, a replacement set up by hand)
// writes them at the level they need.
enum class CalibrationPolicy { Restore, Keep };

// What a restore would do: the settings that differ, split into those the present service level
// may write and those it may not, and the line settings kept. A value outside the window's
// limits anywhere in the file makes the whole plan refused: the file is wrong, and half of it
// must not go out.
struct RestorePlan
{
    std::vector<PlannedWrite> writes; // line settings last
    std::vector<SkippedSetting> skipped;
    std::vector<PlannedWrite> keptLine; // differing line settings left as the ballast has them
    std::vector<PlannedWrite> outOfRange;

    bool refused() const { return !outOfRange.empty(); }
    // The address the plan writes into the ballast, if it writes one.
    std::optional<std::uint16_t> newAddress() const;
};

RestorePlan PlanRestore(const SettingsFile &file, const DeviceValues &device, Level level,
                        LineSettingsPolicy line = LineSettingsPolicy::Keep,
                        CalibrationPolicy calibration = CalibrationPolicy::Restore);

} // namespace Project2::Backup

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/RestorePlan.h"

#include "model/RegisterMap.h"

#include <algorithm>

namespace Project2::Backup {

// Decides which settings of a file would be written into a ballast, without sending anything.
// PlanRestore() first checks the file's values against their limits, then sorts the differing ones
// into written, skipped and kept. newAddress() looks through the finished writes, so it finds no
// address that was kept or skipped.
std::optional<std::uint16_t> RestorePlan::newAddress() const
{
    for (const PlannedWrite &w : writes)
        if (w.setting->cell == &DeviceModbusAddress)
            return w.value;
    return std::nullopt;
}

RestorePlan PlanRestore(const SettingsFile &file, const DeviceValues &device, Level level,
                        LineSettingsPolicy line, CalibrationPolicy calibration)
{
    RestorePlan plan;
    // Every value is judged, not only those that differ: a file with one impossible value is
    // suspect as a whole.
    for (const ComparedSetting &row : CompareSettings(file, device))
        if (!InRange(*row.setting, row.file))
            plan.outOfRange.push_back({row.setting, row.device, row.file});
    if (plan.refused())
        return plan;

    for (const ComparedSetting &row : Differences(file, device)) {
        const Level required = RequiredLevel(*row.setting, row.file);
        // The policies come before the level, so a setting kept by policy is not reported as one a
        // higher level would write.
        if (line == LineSettingsPolicy::Keep && IsLineSetting(*row.setting))
            plan.keptLine.push_back({row.setting, row.device, row.file});
        else if (calibration == CalibrationPolicy::Keep && IsCalibration(*row.setting))
            plan.skipped.push_back({row.setting, row.file, required, SkipReason::OwnCalibration});
        else if (levelAllows(level, required))
            plan.writes.push_back({row.setting, row.device, row.file});
        else
            plan.skipped.push_back({row.setting, row.file, required});
    }
    // Line settings go last because later writes might not reach a ballast whose address or rate
    // has changed. The order within each group stays: address, A, rate, B becomes A, B, address,
    // rate.
    std::stable_partition(plan.writes.begin(), plan.writes.end(),
                          [](const PlannedWrite &w) { return !IsLineSetting(*w.setting); });
    return plan;
}

} // namespace Project2::Backup

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/SettingsCompare.h"

namespace Project2::Backup {

// The position in the catalog ties the three lists together. Rows end at the shorter of catalog
// and file values, whereas missing device values give rows with an empty device side.
std::vector<ComparedSetting> CompareSettings(const SettingsFile &file, const DeviceValues &device)
{
    std::vector<ComparedSetting> rows;
    const auto catalog = Settings();
    for (std::size_t i = 0; i < catalog.size() && i < file.values.size(); ++i)
        rows.push_back({&catalog[i], i < device.size() ? device[i] : std::nullopt, file.values[i]});
    return rows;
}

// Filters the full comparison, so catalog order is kept.
std::vector<ComparedSetting> Differences(const SettingsFile &file, const DeviceValues &device)
{
    std::vector<ComparedSetting> rows;
    for (const ComparedSetting &row : CompareSettings(file, device))
        if (row.differs())
            rows.push_back(row);
    return rows;
}

} // namespace Project2::Backup

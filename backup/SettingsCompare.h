// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsCatalog.h"
#include "backup/SettingsFile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Project2::Backup {

// The ballast's present values, one per setting in the order of Settings(); empty where it was
// not (or could not be) read.
using DeviceValues = std::vector<std::optional<std::uint16_t>>;

struct ComparedSetting
{
    const StoredSetting *setting = nullptr;
    std::optional<std::uint16_t> device;
    std::uint16_t file = 0;
    // A value not read from the ballast counts as differing: nothing says it is the same.
    bool differs() const { return device != file; }
};

// Every setting side by side, in the order of Settings().
std::vector<ComparedSetting> CompareSettings(const SettingsFile &file, const DeviceValues &device);
// Only those that differ.
std::vector<ComparedSetting> Differences(const SettingsFile &file, const DeviceValues &device);

} // namespace Project2::Backup

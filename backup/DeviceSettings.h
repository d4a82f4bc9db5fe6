// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsCompare.h"
#include "backup/SettingsFile.h"
#include "link/BallastReader.h"

#include <stop_token>
#include <string>

// Reading the settings and the identity fresh from a ballast: one request each, under the bus
// lock, between the exchange's own passes. The block image the exchange keeps for the form's
// ballast is not used: it may be a pass old, and a backup must be what the ballast holds.
namespace Project2::Backup {

struct DeviceSnapshot
{
    RequestOutcome outcome; // of the first request that failed, or Done
    DeviceValues values;    // one per setting; all empty when the settings read failed
    std::string deviceType;
    std::string firmware;
};

// The settings in one request (40020-40045), then the type name and firmware text.
DeviceSnapshot ReadDeviceSnapshot(const BallastReader &ballast, std::stop_token stop = {});
// Only the settings, for a live compare.
RequestOutcome ReadDeviceValues(const BallastReader &ballast, DeviceValues &values,
                                std::stop_token stop = {});

// A file of the snapshot, stamped with the present time, the line and the writing program.
SettingsFile MakeSettingsFile(const DeviceSnapshot &snapshot, const Endpoint &line,
                              std::string toolName);

} // namespace Project2::Backup

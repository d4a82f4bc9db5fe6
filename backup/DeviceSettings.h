// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsCompare.h"
#include "backup/SettingsFile.h"
#include "link/VexoModbusClass.h"

#include <stop_token>
#include <string>

// Reading the settings and the identity fresh from the ballast, through the device link: one
// request each, under the bus lock, between the exchange's own requests. The block image the
// exchange keeps is not used: it may be a pass old, and a backup must be what the ballast holds.
namespace Project2::Backup {

struct DeviceSnapshot
{
    RequestOutcome outcome; // of the first request that failed, or Done
    DeviceValues values;    // one per setting; all empty when the settings read failed
    std::string deviceType;
    std::string firmware;
};

// The settings in one request (40020-40045), then the type name and firmware text.
DeviceSnapshot ReadDeviceSnapshot(VexoModbusClass &link, std::stop_token stop = {});
// Only the settings, for a live compare.
RequestOutcome ReadDeviceValues(VexoModbusClass &link, DeviceValues &values,
                                std::stop_token stop = {});
// The same for any ballast on the shared line, by its own address, leaving the form's ballast
// (the link's UnitIdentifier) as it is.
DeviceSnapshot ReadDeviceSnapshot(Bus &bus, int slave, std::stop_token stop = {});
RequestOutcome ReadDeviceValues(Bus &bus, int slave, DeviceValues &values,
                                std::stop_token stop = {});

// A file of the snapshot, stamped with the present time, the line and the writing program.
SettingsFile MakeSettingsFile(const DeviceSnapshot &snapshot, const Endpoint &line,
                              std::string toolName);

} // namespace Project2::Backup

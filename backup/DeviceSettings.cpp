// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/DeviceSettings.h"

#include "BuildConfig.h"
#include "backup/SettingsCatalog.h"

#include <algorithm>
#include <utility>

namespace Project2::Backup {

namespace {

// Reads the stored settings and identity of a ballast and turns them into a settings file. The
// span of registers to ask for is worked out from the settings catalog, so one request covers them
// all, gaps included. The values travel as a list in catalog order, from ReadDeviceValues()
// through the snapshot into MakeSettingsFile().
std::uint16_t firstRegister()
{
    std::uint16_t first = 0xFFFF;
    for (const StoredSetting &setting : Settings())
        first = std::min(first, setting.registerNumber());
    return first;
}

std::uint16_t lastRegister()
{
    std::uint16_t last = 0;
    for (const StoredSetting &setting : Settings())
        last = std::max(last, setting.registerNumber());
    return last;
}

} // namespace

RequestOutcome ReadDeviceValues(const BallastReader &ballast, DeviceValues &values,
                                std::stop_token stop)
{
    const std::uint16_t first = firstRegister();
    std::vector<std::uint16_t> registers;
    // Both ends count: 40020 to 40045 makes 45 - 20 + 1 = 26 registers.
    const RequestOutcome outcome =
        ballast.readRegisters(first, lastRegister() - first + 1, registers, std::move(stop));
    // Done before the outcome is looked at, so a failed read still leaves one empty entry per
    // setting and none from an earlier call.
    values.assign(Settings().size(), std::nullopt);
    if (outcome.done())
        for (const StoredSetting &setting : Settings())
            values[SettingIndex(setting)] = registers[setting.registerNumber() - first];
    return outcome;
}

DeviceSnapshot ReadDeviceSnapshot(const BallastReader &ballast, std::stop_token stop)
{
    DeviceSnapshot snapshot;
    snapshot.outcome = ReadDeviceValues(ballast, snapshot.values, stop);
    // If only the identity fails, the outcome is that failure though the values are filled.
    if (snapshot.outcome.done())
        snapshot.outcome = ballast.readIdentity(snapshot.deviceType, snapshot.firmware, stop);
    return snapshot;
}

SettingsFile MakeSettingsFile(const DeviceSnapshot &snapshot, const Endpoint &line,
                              std::string toolName)
{
    SettingsFile file;
    file.deviceType = snapshot.deviceType;
    file.firmware = snapshot.firmware;
    file.readAt = UtcNowText();
    file.toolName = std::move(toolName);
    file.toolVersion = BuildConfig::Version;
    file.line = line;
    for (const auto &value : snapshot.values)
        file.values.push_back(value.value_or(0));
    return file;
}

} // namespace Project2::Backup

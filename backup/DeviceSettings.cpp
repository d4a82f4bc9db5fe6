// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/DeviceSettings.h"

#include "BuildConfig.h"
#include "backup/SettingsCatalog.h"
#include "link/IdentityText.h"

#include <algorithm>

namespace Project2::Backup {

namespace {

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

RequestOutcome readText(Bus &bus, int slave, const RegisterMap::Range &range, std::size_t maxChars,
                        std::string &text, const std::stop_token &stop)
{
    std::vector<std::uint16_t> registers;
    const RequestOutcome outcome = bus.readRegisters(
        slave, static_cast<std::uint16_t>(RegisterMap::FirstInputRegister + range.start),
        range.count, registers, stop);
    if (outcome.done()) {
        const std::vector<int> words(registers.begin(), registers.end());
        text = DecodeIdentityText(words, maxChars);
    }
    return outcome;
}

} // namespace

RequestOutcome ReadDeviceValues(VexoModbusClass &link, DeviceValues &values, std::stop_token stop)
{
    return ReadDeviceValues(link, link.UnitIdentifier, values, std::move(stop));
}

DeviceSnapshot ReadDeviceSnapshot(VexoModbusClass &link, std::stop_token stop)
{
    return ReadDeviceSnapshot(link, link.UnitIdentifier, std::move(stop));
}

RequestOutcome ReadDeviceValues(Bus &bus, int slave, DeviceValues &values, std::stop_token stop)
{
    const std::uint16_t first = firstRegister();
    std::vector<std::uint16_t> registers;
    const RequestOutcome outcome =
        bus.readRegisters(slave, first, lastRegister() - first + 1, registers, stop);
    values.assign(Settings().size(), std::nullopt);
    if (outcome.done())
        for (const StoredSetting &setting : Settings())
            values[SettingIndex(setting)] = registers[setting.registerNumber() - first];
    return outcome;
}

DeviceSnapshot ReadDeviceSnapshot(Bus &bus, int slave, std::stop_token stop)
{
    DeviceSnapshot snapshot;
    snapshot.outcome = ReadDeviceValues(bus, slave, snapshot.values, stop);
    if (!snapshot.outcome.done())
        return snapshot;
    snapshot.outcome = readText(bus, slave, RegisterMap::DeviceName,
                                VexoModbusClass::DeviceNameMaxChars, snapshot.deviceType, stop);
    if (!snapshot.outcome.done())
        return snapshot;
    snapshot.outcome = readText(bus, slave, RegisterMap::SoftVersion,
                                VexoModbusClass::SoftVersionMaxChars, snapshot.firmware, stop);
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

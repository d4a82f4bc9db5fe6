// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/BatchCompare.h"

#include "backup/DeviceSettings.h"

namespace Project2 {

namespace {

// Compares one ballast with the settings file the action holds. The ballast is read in full, its
// type is checked against the file's, and just then are the values set side by side. Each early
// return leaves the differences empty.
BallastResult compare(Bus &bus, const Backup::SettingsFile &file, int address,
                      const std::stop_token &stop)
{
    BallastResult r;
    const Backup::DeviceSnapshot snapshot =
        Backup::ReadDeviceSnapshot(BallastReader(bus, address), stop);
    r.deviceType = snapshot.deviceType;
    if (!snapshot.outcome.done()) {
        r.failAt(BallastResult::Step::Read, snapshot.outcome);
        return r;
    }
    if (snapshot.deviceType != file.deviceType) {
        r.outcome = BallastResult::Outcome::OtherType;
        return r;
    }
    r.differences = Backup::Differences(file, snapshot.values);
    // Has to run before the outcome is chosen: a ballast at address 7 checked against a file taken
    // at address 3, equal otherwise, ends as Done.
    std::erase_if(r.differences, [](const Backup::ComparedSetting &row) {
        return row.setting->cell == &DeviceModbusAddress;
    });
    r.outcome =
        r.differences.empty() ? BallastResult::Outcome::Done : BallastResult::Outcome::Differs;
    return r;
}

} // namespace

BatchJob::Action CompareAction(Bus &bus, Backup::SettingsFile file)
{
    return [&bus, file = std::move(file)](int address, const std::stop_token &stop) {
        return compare(bus, file, address, stop);
    };
}

} // namespace Project2

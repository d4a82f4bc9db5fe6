// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli compare FILE: the settings that differ between the ballast and the file.
#include "backup/DeviceSettings.h"
#include "backup/SettingsCompare.h"
#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/FileLoading.h"
#include "cli/LineConnection.h"
#include "cli/PrintableText.h"

#include <iomanip>
#include <ostream>

namespace Project2::Cli {

namespace {

// Adds the raw register value in brackets, so two values whose engineering texts look the same can
// still be told apart. A value that is absent gives "(not read)" without a bracket.
std::string shown(const Backup::StoredSetting &setting, std::optional<std::uint16_t> raw)
{
    if (!raw)
        return "(not read)";
    return Backup::EngineeringText(setting, *raw) +
           (*setting.unit ? std::string(" ") + setting.unit : "") + " [" + std::to_string(*raw) +
           "]";
}

} // namespace

// The ballast is read before the file is loaded, because LoadForDevice checks the file against the
// type the ballast reported. An incomplete read ends the command, so nothing is compared from part
// of the settings.
int RunCompare(CommandContext &c)
{
    const bool anyDevice = c.args.flag("--any-device");
    const bool newerSchema = c.args.flag("--newer-schema");
    const auto path = c.args.positional();
    if (const std::string bad = c.args.leftOver(); !path || !bad.empty()) {
        c.err << "vexo-cli: compare: " << (path ? bad : "needs the FILE to compare with") << "\n";
        return ExitUsage;
    }
    LineConnection connection(c.line);
    if (const LineOpenResult opened = connection.open(); !opened)
        return ReportOpenFailure(c.err, c.line.port, opened);
    const Backup::DeviceSnapshot snapshot =
        Backup::ReadDeviceSnapshot(connection.link().ballast(), c.stop);
    if (!snapshot.outcome.done())
        return ReportFailure(c.err, "read the settings", snapshot.outcome);
    const auto file = LoadForDevice(*path, snapshot.deviceType, anyDevice, newerSchema, c.err);
    if (!file)
        return ExitFile;

    // Nothing is filtered out here, unlike in bus compare, which drops the ballast's own address
    // from the differences.
    const auto differences = Backup::Differences(*file, snapshot.values);
    if (differences.empty()) {
        c.out << "equal: all " << file->values.size() << " settings are as in "
              << PrintableText(*path) << "\n";
        return ExitOk;
    }
    // std::left stays in force for the rows below, but setw holds for one item only and is
    // repeated. shown() returns one string, so the width covers value, unit and raw number
    // together.
    c.out << std::left << std::setw(44) << "SETTING" << std::setw(22) << "BALLAST"
          << "FILE\n";
    for (const auto &row : differences)
        c.out << std::setw(44) << row.setting->name << std::setw(22)
              << shown(*row.setting, row.device) << shown(*row.setting, row.file) << "\n";
    c.out << differences.size() << " of " << file->values.size() << " settings differ\n";
    return ExitDifferent;
}

} // namespace Project2::Cli

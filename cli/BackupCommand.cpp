// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli backup FILE: every setting read fresh from the ballast, into a settings file.
#include "backup/DeviceSettings.h"
#include "backup/SettingsFileWriter.h"
#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/LineConnection.h"
#include "cli/PrintableText.h"

#include <ostream>

namespace Project2::Cli {

// The steps are ordered so that each failure returns before the next step begins. Arguments are
// checked before the port is opened, and the outcome of the read before a file is built, so a read
// that failed or was stopped halfway never reaches SaveSettingsFile.
int RunBackup(CommandContext &c)
{
    const auto path = c.args.positional();
    // The path is taken first, so leftOver() can only name words beyond it. Without a path the
    // missing FILE is reported, even when an unknown option was given too.
    if (const std::string bad = c.args.leftOver(); !path || !bad.empty()) {
        c.err << "vexo-cli: backup: " << (path ? bad : "needs the FILE to write") << "\n";
        return ExitUsage;
    }
    LineConnection connection(c.line);
    if (const LineOpenResult opened = connection.open(); !opened)
        return ReportOpenFailure(c.err, c.line.port, opened);
    const Backup::DeviceSnapshot snapshot =
        Backup::ReadDeviceSnapshot(connection.link().ballast(), c.stop);
    if (!snapshot.outcome.done())
        return ReportFailure(c.err, "read the settings", snapshot.outcome);
    const Backup::SettingsFile file =
        Backup::MakeSettingsFile(snapshot, connection.fileLine(), "vexo-cli");
    // An empty text from SaveSettingsFile means success; otherwise it is the reason shown to the
    // user.
    if (const std::string why = Backup::SaveSettingsFile(file, *path); !why.empty()) {
        c.err << "vexo-cli: cannot write " << PrintableText(*path) << ": " << why << "\n";
        return ExitFile;
    }
    c.out << "wrote " << PrintableText(*path) << ": " << file.values.size() << " settings of \""
          << PrintableText(file.deviceType) << "\" (" << PrintableText(file.firmware) << ") at "
          << DescribeLine(c.line) << "\n";
    return ExitOk;
}

} // namespace Project2::Cli

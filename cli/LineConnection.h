// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsCatalog.h"
#include "backup/SettingsFile.h"
#include "cli/LineOptions.h"
#include "link/LineOpener.h"
#include "link/VexoModbusClass.h"

#include <iosfwd>
#include <string>

namespace Project2::Cli {

// The one line of a command: the device link opened on the port of the line options, through
// the line opener that the window and the agent use too. Every request goes through the link
// under its bus lock, from the command's own thread. The port is closed when the connection ends,
// whatever way the command ends.
class LineConnection
{
public:
    explicit LineConnection(const LineOptions &line);
    ~LineConnection();
    LineConnection(const LineConnection &) = delete;
    LineConnection &operator=(const LineConnection &) = delete;

    LineOpenResult open();
    // Opens the link again with other line settings (after a save that changed the ballast's),
    // with the bus lock already held by the caller and the link closed: the save sequence's
    // reconnection.
    LineOpenResult reopenHeld(const LineOptions &line);

    VexoModbusClass &link() { return mLink; }
    const LineOptions &line() const { return mLine; }
    Endpoint fileLine() const; // the line as a settings file records it

private:
    LineOpenResult openLine();

    LineOptions mLine;
    VexoModbusClass mLink;
};

// "vexo-cli: cannot open <port>: <why>" on err, and the exit status for a line that did not open.
int ReportOpenFailure(std::ostream &err, const std::string &port, const LineOpenResult &result);

// "vexo-cli: <what>: <why>" on err, and the exit status for a request that failed.
int ReportFailure(std::ostream &err, const std::string &what, const RequestOutcome &outcome);

} // namespace Project2::Cli

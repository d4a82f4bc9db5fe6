// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsCatalog.h"
#include "backup/SettingsFile.h"
#include "cli/LineOptions.h"
#include "link/VexoModbusClass.h"

#include <iosfwd>
#include <stop_token>
#include <string>

namespace Project2::Cli {

// The one connection of a command: the device link on the port of the line options. Every
// request goes through the link under its bus lock, from the command's own thread. The port is
// closed when the session ends, whatever way the command ends.
class Session
{
public:
    explicit Session(const LineOptions &line);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Opens the port; an empty string, or why it could not be opened.
    std::string open();
    // Closes the port and opens it again with other line settings (after a save that changed
    // the ballast's), under the bus lock like the window's reconnection.
    std::string reconnect(const LineOptions &line);
    // The same with the bus lock already held by the caller and the link closed (the save
    // sequence's reconnection).
    std::string reopenHeld(const LineOptions &line);

    VexoModbusClass &link() { return mLink; }
    const LineOptions &line() const { return mLine; }
    Endpoint fileLine() const; // the line as a settings file records it

private:
    void apply();
    std::string connect();

    LineOptions mLine;
    VexoModbusClass mLink;
};

// "vexo-cli: <what>: <why>" on err, and the exit status for a request that failed.
int ReportFailure(std::ostream &err, const std::string &what, const RequestOutcome &outcome);

} // namespace Project2::Cli

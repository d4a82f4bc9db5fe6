// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cli/LineConnection.h"

#include <iosfwd>

namespace Project2::Cli {

// The save of the command's ballast and the report of how it ended. It runs the one save
// sequence (link/SaveSequence): the connection always follows the ballast's new line settings
// (a script has nobody to reconnect by hand), and the command waits for the ballast to report
// the outcome, which it prints. Once the save code is sent nothing of this is stopped by
// Ctrl-C: the connection must end at the settings the ballast uses. Returns the exit status.
int RunSaveAndReport(LineConnection &connection, std::ostream &out, std::ostream &err);

} // namespace Project2::Cli

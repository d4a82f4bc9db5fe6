// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cli/Session.h"

#include <iosfwd>
#include <stop_token>

namespace Project2::Cli {

// The window's save, for the command line: the save code goes out, and when the ballast's own
// line settings now differ from the connection's, the connection follows them after the
// ballast's switch-over pause (as the window does with "reconnect with the new settings"
// checked: a script has nobody to reconnect by hand). Then it waits for the ballast to report
// the outcome. Once the save code is sent nothing of this is stopped by Ctrl-C: the connection
// must end at the settings the ballast uses. Returns the exit status.
int RunSaveSequence(Session &session, std::ostream &out, std::ostream &err);

} // namespace Project2::Cli

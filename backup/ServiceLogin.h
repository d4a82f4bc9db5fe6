// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsCatalog.h"
#include "link/VexoModbusClass.h"

#include <stop_token>

// Entering and leaving service mode on the form's ballast, as the window's service button does,
// in the words of the command-line tool's service session. The login itself is the ballast's
// (BallastOnBus::requestLevel, readServiceLevel).
namespace Project2::Backup {

// The level the ballast reports now; Normal when the read fails (outcome says why).
Level ReadServiceLevel(VexoModbusClass &link, RequestOutcome &outcome, std::stop_token stop = {});

// Writes the code of `level` (0 for Normal) and reads the level back. The result is what the
// ballast reports, which is lower than asked for when it refuses the code.
Level RequestServiceLevel(VexoModbusClass &link, Level level, RequestOutcome &outcome,
                          std::stop_token stop = {});

} // namespace Project2::Backup

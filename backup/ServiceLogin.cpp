// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/ServiceLogin.h"

#include <utility>

namespace Project2::Backup {

Level ReadServiceLevel(VexoModbusClass &link, RequestOutcome &outcome, std::stop_token stop)
{
    // Normal is the fallback: a read that fails without filling `level` in leaves the caller with
    // the ordinary user's rights.
    Level level = Level::Normal;
    outcome = link.ballast().readServiceLevel(level, std::move(stop));
    return level;
}

Level RequestServiceLevel(VexoModbusClass &link, Level level, RequestOutcome &outcome,
                          std::stop_token stop)
{
    // Starts at Normal rather than at `level`, so a request that fails before the read-back cannot
    // pass for a successful login.
    Level now = Level::Normal;
    outcome = link.ballast().requestLevel(level, now, std::move(stop));
    return now;
}

} // namespace Project2::Backup

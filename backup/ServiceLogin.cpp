// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/ServiceLogin.h"

#include "model/RegisterMap.h"

namespace Project2::Backup {

Level ReadServiceLevel(VexoModbusClass &link, RequestOutcome &outcome, std::stop_token stop)
{
    std::vector<std::uint16_t> login;
    outcome = link.ReadRegistersNow(InputServiceLogin.GetAddress(), 1, login, stop);
    return outcome.done() ? serviceLevelFromLogin(login[0]) : Level::Normal;
}

Level RequestServiceLevel(VexoModbusClass &link, Level level, RequestOutcome &outcome,
                          std::stop_token stop)
{
    outcome = link.WriteRegisterNow(InputServiceLogin.GetAddress(), loginCodeFor(level), stop);
    if (!outcome.done())
        return Level::Normal;
    return ReadServiceLevel(link, outcome, stop);
}

} // namespace Project2::Backup

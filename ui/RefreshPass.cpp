// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/RefreshPass.h"

#include "link/VexoModbusClass.h"
#include "ui/CellValue.h"

namespace Project2 {

// Combines the link's condition and the login cell into one snapshot; a cell without a valid value
// gives Normal mode.
RefreshPass RefreshPass::take(const VexoModbusClass &link, const VexoDataClass &serviceLogin,
                              bool reconnecting)
{
    DisplayFormat::LinkCondition condition = DisplayFormat::linkCondition(link);
    // Only PortClosed is replaced, and portOpen() then returns true although the port is closed.
    if (reconnecting && condition == DisplayFormat::LinkCondition::PortClosed)
        condition = DisplayFormat::LinkCondition::LinkLost;
    return {condition, ServiceMode::levelFromLogin(validValue(serviceLogin))};
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/RefreshPass.h"

#include "link/VexoModbusClass.h"
#include "ui/CellValue.h"

namespace Project2 {

RefreshPass RefreshPass::take(const VexoModbusClass &link, const VexoDataClass &serviceLogin)
{
    return {DisplayFormat::linkCondition(link),
            ServiceMode::levelFromLogin(validValue(serviceLogin))};
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/VexoDataClass.h"

#include <cstdint>
#include <optional>

namespace Project2 {

// The cell's value when it holds a valid one (GetValue true); nothing while it is empty or a put
// is on its way.
inline std::optional<std::uint16_t> validValue(const VexoDataClass &cell)
{
    std::uint16_t value = 0;
    if (cell.GetValue(value))
        return value;
    return std::nullopt;
}

} // namespace Project2

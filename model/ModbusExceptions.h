// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Project2 {

// The name the Modbus protocol gives an exception code, in lower case ("illegal data address");
// nothing for a code it does not define.
std::optional<std::string_view> modbusExceptionName(std::uint8_t code);

} // namespace Project2

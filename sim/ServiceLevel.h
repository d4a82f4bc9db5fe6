// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/AccessCodes.h"
#include "model/ServiceLevel.h"

#include <cstdint>

namespace Project2::Sim {

// What the ballast answers a request with, when it does not carry it out.
enum class Refusal : std::uint8_t {
    None = 0,
    IllegalFunction = 1,    // unknown function, or a setting locked in the present service level
    IllegalDataAddress = 2, // outside the map, or a register that cannot be written
    IllegalDataValue = 3,   // a count or value the ballast does not take
};

} // namespace Project2::Sim

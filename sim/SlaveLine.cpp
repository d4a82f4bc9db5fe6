// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/SlaveLine.h"

namespace Project2::Sim {

int SlaveLine::bitsPerCharacter() const
{
    if (charBitsOverride != 0)
        return charBitsOverride;
    return serial().bitsPerCharacter();
}

std::string describeSerial(const SlaveLine &line)
{
    return framingText(line.serial());
}

std::string describe(const SlaveLine &line)
{
    return describeSerial(line) + " address " + std::to_string(line.address);
}

} // namespace Project2::Sim

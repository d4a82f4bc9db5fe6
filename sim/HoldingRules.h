// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/ModbusExceptions.h"
#include "model/ServiceLevel.h"
#include "model/VexoDataClass.h"

#include <cstdint>
#include <optional>
#include <span>

namespace Project2::Sim {

// What a write through the line may do to each holding register: who may write it, which
// values it takes, and whether it is a stored setting (which the save command makes lasting).
struct HoldingRule
{
    enum class Access { Always, Service, SuperService };
    enum class Values {
        Switch,      // any value; 0 off, anything else stored as 1
        Range,       // min..max, anything else refused
        Clamp,       // min..max, values outside are moved to the nearer end
        SignedRange, // min..max as a signed 16-bit number
        AutoOff,     // 0, or min..max seconds
        Login,       // an access code is kept, anything else logs out (reads 0)
        Command,     // must equal the command's code; reads 0 once done
        Save,        // the save code only; the register then reports the saving state
    };

    const VexoDataClass *cell;
    Access access;
    Values values;
    int min = 0;
    int max = 0;
    bool setting = false;     // a stored setting: changing it makes the settings unsaved
    bool lineSetting = false; // address, rate, parity, stop bits: applied by the next save
};

std::span<const HoldingRule> holdingRules();
const HoldingRule *findHoldingRule(int registerNumber);

struct WriteDecision
{
    std::optional<ModbusException> refusal; // what the ballast answers instead, if it refuses
    std::uint16_t stored = 0; // what the register holds afterwards (for Command: the code)
    const HoldingRule *rule = nullptr;
};

// Pure decision for one write-single request; the model carries it out.
WriteDecision decideHoldingWrite(int registerNumber, std::uint16_t value, ServiceLevel level);

} // namespace Project2::Sim

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/HoldingRules.h"

#include "model/AccessCodes.h"
#include "model/RegisterMap.h"

#include <array>

namespace Project2::Sim {

namespace {

using A = HoldingRule::Access;
using V = HoldingRule::Values;

// The limits are those of the service tool's own editors, so nothing it offers is refused;
// the ballast guards against other masters and typing mistakes.
const std::array<HoldingRule, 27> Rules{{
    {&OnLineSwitchOnOff, A::Always, V::Switch},
    {&OnLineSetPower_Prc, A::Always, V::Clamp, 75, 100},
    {&InputServiceLogin, A::Always, V::Login},
    {&CommandSaveSetting, A::Service, V::Save, AccessCodes::Save, AccessCodes::Save},
    {&CommandResetLampResource, A::Service, V::Command, AccessCodes::ResetLampResource,
     AccessCodes::ResetLampResource},
    // 40017 has a second cell name (CommandResetSetting); it is one register.
    {&CommandResetMaxPoints, A::SuperService, V::Command, AccessCodes::ResetMaxPoints,
     AccessCodes::ResetMaxPoints},
    {&DeviceModbusAddress, A::Service, V::Range, 1, 247, true, true},
    {&DeviceModbusBaudRate, A::Service, V::Range, 0, 10, true, true},
    {&DeviceModbusParity, A::Service, V::Range, 0, 2, true, true},
    {&DeviceModbusStopBits, A::Service, V::Range, 0, 1, true, true},
    {&NominalLampPower_Wt, A::Service, V::Range, 0, 1000, true},
    {&AfterPowerUpTimeBeforStart_Sec, A::Service, V::Range, 0, 255, true},
    {&HeatingLamp_Prc, A::Service, V::Range, 0, 100, true},
    {&HeatingLampTime_Sec, A::Service, V::Range, 0, 255, true},
    {&ACVoltageCalibrateCoefficient, A::SuperService, V::SignedRange, -20, 20, true},
    {&ACLoadPowerCalibrateCoefficient, A::SuperService, V::SignedRange, -20, 20, true},
    {&HeatingCathodesTime_Sec, A::Service, V::Range, 0, 15, true},
    {&LampStartMode, A::Service, V::Range, 0, 7, true},
    {&AfterPowerUpSwitchOnOff, A::Always, V::Switch, 0, 1, true},
    {&AfterPowerUpSetPower_Prc, A::Always, V::Clamp, 75, 100, true},
    {&DeviceModbusAutoOffTimeIfDisconnected_Sec, A::Always, V::AutoOff, 30, 512, true},
    {&LampStabMode, A::Service, V::Range, 0, 1, true},
    {&NominalLampCurrent_mA, A::Service, V::Range, 0, 10000, true},
    {&HeatingCathodesCurrent_mA, A::Service, V::Range, 0, 10000, true},
    {&LampCurrentCalibrateCoefficient, A::SuperService, V::SignedRange, -20, 20, true},
    {&LeakageFromLampCableProtection_OnOff, A::Service, V::Switch, 0, 1, true},
    {&LeakageInLampCableProtection_OnOff, A::Service, V::Switch, 0, 1, true},
}};

// SuperService includes the rights of Service, as that case admits any level but Normal. The final
// return denies access for a value outside the enum.
bool allowed(A access, ServiceLevel level)
{
    switch (access) {
    case A::Always:
        return true;
    case A::Service:
        return level != ServiceLevel::Normal;
    case A::SuperService:
        return level == ServiceLevel::SuperService;
    }
    return false;
}

} // namespace

// The span refers to a constant table with static storage, so it and pointers to its rules stay
// valid. The order is that of the table, not of the addresses.
std::span<const HoldingRule> holdingRules()
{
    return Rules;
}

// Compares addresses rather than cell pointers, so a register with two cell names needs just one
// rule. Returns null when no rule covers the number.
const HoldingRule *findHoldingRule(int registerNumber)
{
    for (const auto &rule : Rules)
        if (rule.cell->GetAddress() == registerNumber)
            return &rule;
    return nullptr;
}

// Only decides; nothing is stored here. Checks run in the order address, access, value, and the
// first failure sets the exception: 300 for DeviceModbusAddress at Normal level gives
// IllegalFunction, not IllegalDataValue. `stored` may be filled in even when `refusal` is set, so
// look at `refusal` first.
WriteDecision decideHoldingWrite(int registerNumber, std::uint16_t value, ServiceLevel level)
{
    WriteDecision d;
    d.rule = findHoldingRule(registerNumber);
    if (!d.rule) {
        d.refusal = ModbusException::IllegalDataAddress;
        return d;
    }
    const HoldingRule &r = *d.rule;
    if (!allowed(r.access, level)) {
        d.refusal = ModbusException::IllegalFunction;
        return d;
    }
    // Widened to int so that comparison with the signed limits keeps 65535 positive.
    const int v = value;
    switch (r.values) {
    case V::Switch:
        // Any non-zero value counts as on: 7 is stored as 1, so a read may differ from what was
        // written.
        d.stored = value != 0 ? 1 : 0;
        break;
    case V::Range:
        if (v < r.min || v > r.max)
            d.refusal = ModbusException::IllegalDataValue;
        d.stored = value;
        break;
    case V::Clamp:
        // Out-of-range values are pulled to the nearest limit, not refused: with 75..100, 40
        // becomes 75 and 120 becomes 100.
        d.stored = static_cast<std::uint16_t>(v < r.min ? r.min : v > r.max ? r.max : v);
        break;
    case V::SignedRange: {
        // Reads the 16 bits as two's complement. 65516 is -20 and passes a lower limit of -20,
        // while 65515 is -21 and is refused. The raw bits are what gets stored.
        const int s = static_cast<std::int16_t>(value);
        if (s < r.min || s > r.max)
            d.refusal = ModbusException::IllegalDataValue;
        d.stored = value;
        break;
    }
    case V::AutoOff:
        // Zero is accepted apart from the range, so with 30..512 the values 1 to 29 are refused
        // but 0 is not.
        if (v != 0 && (v < r.min || v > r.max))
            d.refusal = ModbusException::IllegalDataValue;
        d.stored = value;
        break;
    case V::Login:
        // An unknown code is not answered with an exception; the write succeeds and stores 0.
        d.stored =
            (value == AccessCodes::Service || value == AccessCodes::SuperService) ? value : 0;
        break;
    case V::Command:
    case V::Save:
        // The table gives these rules the same code as min and max, so comparing with min alone is
        // enough.
        if (v != r.min)
            d.refusal = ModbusException::IllegalDataValue;
        d.stored = value;
        break;
    }
    return d;
}

} // namespace Project2::Sim

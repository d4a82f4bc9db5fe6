// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/ModbusExceptions.h"

#include <algorithm>
#include <array>

namespace Project2 {

namespace {

// Classifies Modbus exception codes by looking them up in one constant table. A raw code goes
// through find, which yields its row or null, and the public functions turn that into an
// enumerator, a name or a verdict. The verdict and origin checks build on modbusExceptionOf, so a
// code missing from the table reaches them as an empty optional.
struct Named
{
    ModbusException code;
    std::string_view name;
};

constexpr std::array<Named, 10> Names{{
    {ModbusException::IllegalFunction, "illegal function"},
    {ModbusException::IllegalDataAddress, "illegal data address"},
    {ModbusException::IllegalDataValue, "illegal data value"},
    {ModbusException::SlaveDeviceFailure, "slave device failure"},
    {ModbusException::Acknowledge, "acknowledge"},
    {ModbusException::SlaveDeviceBusy, "slave device busy"},
    {ModbusException::NegativeAcknowledge, "negative acknowledge"},
    {ModbusException::MemoryParityError, "memory parity error"},
    {ModbusException::GatewayPathUnavailable, "gateway path unavailable"},
    {ModbusException::GatewayTargetFailed, "gateway target device failed to respond"},
}};

// Searches by value, since the codes skip 9 and a row's index is not its code. The pointer stays
// good for the whole run because the table is static.
const Named *find(int code)
{
    const auto named = std::find_if(Names.begin(), Names.end(), [code](const Named &n) {
        return static_cast<int>(n.code) == code;
    });
    return named == Names.end() ? nullptr : &*named;
}

} // namespace

std::optional<ModbusException> modbusExceptionOf(int code)
{
    if (const Named *named = find(code))
        return named->code;
    return std::nullopt;
}

std::string_view modbusExceptionName(ModbusException code)
{
    const Named *named = find(static_cast<int>(code));
    // A value cast to the enum without a row in the table gives an empty name.
    return named ? named->name : std::string_view();
}

std::optional<std::string_view> modbusExceptionName(std::uint8_t code)
{
    if (const Named *named = find(code))
        return named->name;
    return std::nullopt;
}

FailureVerdict exceptionVerdict(int code)
{
    // An empty optional equals no enumerator, so an unknown code such as 9 ends as a LineFault.
    const auto known = modbusExceptionOf(code);
    const bool requestWrong = known == ModbusException::IllegalFunction ||
                              known == ModbusException::IllegalDataAddress ||
                              known == ModbusException::IllegalDataValue;
    return requestWrong ? FailureVerdict::Refusal : FailureVerdict::LineFault;
}

bool exceptionFromSlave(int code)
{
    const auto known = modbusExceptionOf(code);
    // Both tests also hold for an unknown code, which therefore counts as the slave's own answer.
    return known != ModbusException::GatewayPathUnavailable &&
           known != ModbusException::GatewayTargetFailed;
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Project2 {

// The exception codes the Modbus protocol defines: what a slave (or a gateway in front of it)
// answers instead of carrying a request out. 09 is not one of them.
enum class ModbusException : std::uint8_t {
    IllegalFunction = 0x01,
    IllegalDataAddress = 0x02,
    IllegalDataValue = 0x03,
    SlaveDeviceFailure = 0x04,
    Acknowledge = 0x05,
    SlaveDeviceBusy = 0x06,
    NegativeAcknowledge = 0x07,
    MemoryParityError = 0x08,
    GatewayPathUnavailable = 0x0A,
    GatewayTargetFailed = 0x0B,
};

// The named code of an exception answer; nothing for a code the protocol does not define.
std::optional<ModbusException> modbusExceptionOf(int code);

// The name the protocol gives an exception code, in lower case ("illegal data address");
// nothing for a code it does not define.
std::string_view modbusExceptionName(ModbusException code);
std::optional<std::string_view> modbusExceptionName(std::uint8_t code);

// What a request that was not carried out means for whoever sent it. A line fault is passing:
// the request is tried again and a pending write is held for the next pass. A refusal is final:
// the ballast will never take this request, so it is given up and the user is told why.
enum class FailureVerdict { LineFault, Refusal };

// The one rule for an exception answer. Only illegal function, data address and data value say
// that the request itself is wrong for this ballast; every other code (a device failure, busy,
// acknowledge, a gateway's own answer, a code the protocol does not define) tells of the ballast's
// or the line's state at that moment. A request that got no answer, a spoiled one or another
// slave's is a line fault too: that rule is link/'s, which knows those failures.
FailureVerdict exceptionVerdict(int code);

// Whether an exception came from the slave itself: a gateway's path-unavailable and
// target-failed answers mean that no slave answered at all.
bool exceptionFromSlave(int code);

} // namespace Project2

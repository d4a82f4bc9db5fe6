// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/SerialLine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Project2::Sim {

// The line as the ballast uses it: its slave address and serial settings, and the
// register codes of those settings.
struct SlaveLine
{
    std::uint8_t address = 100;
    int baud = 9600;
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
    // A pty carries no parity, so the character size used for timing can be given directly;
    // 0: start + 8 data + parity + stop bits.
    int charBitsOverride = 0;

    int bitsPerCharacter() const;
    LineSettings serial() const { return {baud, parity, stopBits}; }
    bool operator==(const SlaveLine &) const = default;
};

inline constexpr std::array<int, 11> BaudRates{1200,  2400,  4800,  9600,  14400, 19200,
                                               28800, 38400, 57600, 76800, 115200};
inline constexpr std::uint8_t MinSlaveAddress = 1;
inline constexpr std::uint8_t MaxSlaveAddress = 247;

std::optional<int> baudFromCode(std::uint16_t code);
std::optional<std::uint16_t> codeFromBaud(int baud);
std::optional<SerialParity> parityFromCode(std::uint16_t code);
std::uint16_t codeFromParity(SerialParity parity);
std::optional<SerialStopBits> stopBitsFromCode(std::uint16_t code);
std::uint16_t codeFromStopBits(SerialStopBits stopBits);

std::optional<SerialParity> parityFromName(std::string_view name); // none, even, odd
std::string_view parityName(SerialParity parity);

// "9600 8N1 address 100" for messages.
std::string describe(const SlaveLine &line);
// "9600 8N1": the settings without the address.
std::string describeSerial(const SlaveLine &line);

} // namespace Project2::Sim

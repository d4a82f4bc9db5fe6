// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/SlaveLine.h"

namespace Project2::Sim {

// Translates the serial settings between register codes, names, enum values and message text, and
// gives the character length used for timing. Decoding returns nullopt for an unknown code or
// name, so the caller decides how to refuse it, while encoding a parity or stop-bit setting always
// yields a code. The functions keep no state.
int SlaveLine::bitsPerCharacter() const
{
    // A nonzero override wins over the settings. Without one, 8N1 counts 10 bits and 8E1 counts
    // 11.
    if (charBitsOverride != 0)
        return charBitsOverride;
    return serial().bitsPerCharacter();
}

// The code is the index into BaudRates: 3 gives 9600, 10 gives 115200 and 11 is refused.
// Reordering that table would change the meaning of the register.
std::optional<int> baudFromCode(std::uint16_t code)
{
    if (code >= BaudRates.size())
        return std::nullopt;
    return BaudRates[code];
}

std::optional<std::uint16_t> codeFromBaud(int baud)
{
    for (std::size_t i = 0; i < BaudRates.size(); ++i)
        if (BaudRates[i] == baud)
            return static_cast<std::uint16_t>(i);
    return std::nullopt;
}

// These numbers must stay the mirror image of codeFromParity(), or a setting would not survive
// being written and read back.
std::optional<SerialParity> parityFromCode(std::uint16_t code)
{
    switch (code) {
    case 0:
        return SerialParity::None;
    case 1:
        return SerialParity::Even;
    case 2:
        return SerialParity::Odd;
    default:
        return std::nullopt;
    }
}

std::uint16_t codeFromParity(SerialParity parity)
{
    switch (parity) {
    case SerialParity::None:
        return 0;
    case SerialParity::Even:
        return 1;
    case SerialParity::Odd:
        return 2;
    }
    // Reached only by a value outside the enumerators, which is then encoded as no parity.
    return 0;
}

std::optional<SerialStopBits> stopBitsFromCode(std::uint16_t code)
{
    switch (code) {
    case 0:
        return SerialStopBits::One;
    case 1:
        return SerialStopBits::Two;
    default:
        return std::nullopt;
    }
}

std::uint16_t codeFromStopBits(SerialStopBits stopBits)
{
    return stopBits == SerialStopBits::One ? 0 : 1;
}

std::optional<SerialParity> parityFromName(std::string_view name)
{
    // The match is exact and case-sensitive, so "Even" yields nullopt.
    if (name == "none")
        return SerialParity::None;
    if (name == "even")
        return SerialParity::Even;
    if (name == "odd")
        return SerialParity::Odd;
    return std::nullopt;
}

std::string_view parityName(SerialParity parity)
{
    switch (parity) {
    case SerialParity::None:
        return "none";
    case SerialParity::Even:
        return "even";
    case SerialParity::Odd:
        return "odd";
    }
    return "none";
}

std::string describeSerial(const SlaveLine &line)
{
    // The 8 data bits are fixed text: 19200 baud with even parity and two stop bits reads "19200
    // 8E2".
    const char parityLetter = line.parity == SerialParity::None   ? 'N'
                              : line.parity == SerialParity::Even ? 'E'
                                                                  : 'O';
    return std::to_string(line.baud) + " 8" + parityLetter +
           (line.stopBits == SerialStopBits::One ? "1" : "2");
}

std::string describe(const SlaveLine &line)
{
    return describeSerial(line) + " address " + std::to_string(line.address);
}

} // namespace Project2::Sim

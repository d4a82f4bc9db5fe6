// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/LineCodes.h"

#include <algorithm>

namespace Project2 {

// Converts serial-line settings between register codes, plain values and text. Lookups by code
// index BaudRates, Parities or StopBitsChoices after a bounds check, while lookups by name, letter
// or count walk the same tables and compare with the forward function, so both directions follow
// one definition. Input that matches nothing gives an empty optional. No state is shared between
// the functions.
int LineSettings::bitsPerCharacter() const
{
    return 1 + 8 + (parity == SerialParity::None ? 0 : 1) + stopBitsCount(stopBits);
}

// Port and slave address stay as they were.
void Endpoint::setLine(const LineSettings &line)
{
    baud = line.baud;
    parity = line.parity;
    stopBits = line.stopBits;
}

std::optional<int> baudFromCode(std::uint16_t code)
{
    // Code 3 gives 9600; code 11 is one past the last rate and gives nothing.
    if (code >= BaudRates.size())
        return std::nullopt;
    return BaudRates[code];
}

std::optional<std::uint16_t> codeFromBaud(int baud)
{
    const auto at = std::find(BaudRates.begin(), BaudRates.end(), baud);
    if (at == BaudRates.end())
        return std::nullopt;
    // The distance from the start is the code: 19200 sits at index 5.
    return static_cast<std::uint16_t>(at - BaudRates.begin());
}

bool isBaudRate(int baud)
{
    return codeFromBaud(baud).has_value();
}

std::string baudRatesText()
{
    std::string text;
    for (const int baud : BaudRates)
        text += (text.empty() ? "" : " ") + std::to_string(baud);
    return text;
}

std::optional<SerialParity> parityFromCode(std::uint16_t code)
{
    if (code >= Parities.size())
        return std::nullopt;
    return Parities[code];
}

std::uint16_t codeFromParity(SerialParity parity)
{
    // The cast works because the enumerators run in the order of Parities, so parityFromCode
    // undoes it.
    return static_cast<std::uint16_t>(parity);
}

std::optional<SerialStopBits> stopBitsFromCode(std::uint16_t code)
{
    if (code >= StopBitsChoices.size())
        return std::nullopt;
    return StopBitsChoices[code];
}

std::uint16_t codeFromStopBits(SerialStopBits stopBits)
{
    return static_cast<std::uint16_t>(stopBits);
}

std::string_view parityName(SerialParity parity)
{
    switch (parity) {
    case SerialParity::Even:
        return "even";
    case SerialParity::Odd:
        return "odd";
    case SerialParity::None:
        break;
    }
    return "none";
}

std::optional<SerialParity> parityFromName(std::string_view name)
{
    for (const SerialParity parity : Parities)
        if (name == parityName(parity))
            return parity;
    return std::nullopt;
}

std::optional<SerialParity> parityFromLetter(std::string_view letter)
{
    // The size is tested first because front() on an empty view is undefined. Case matters: "E"
    // matches, "e" does not.
    for (const SerialParity parity : Parities)
        if (letter.size() == 1 && letter.front() == parityLetter(parity))
            return parity;
    return std::nullopt;
}

std::string parityNamesText()
{
    std::string text;
    for (std::size_t i = 0; i < Parities.size(); ++i) {
        // With three names, i = 1 gets ", " and i = 2, the last, gets " or ".
        if (i > 0)
            text += i + 1 < Parities.size() ? ", " : " or ";
        text += parityName(Parities[i]);
    }
    return text;
}

std::string parityChoicesText()
{
    std::string text;
    for (const SerialParity parity : Parities) {
        if (!text.empty())
            text += '|';
        text += parityName(parity);
    }
    return text;
}

std::string_view parityLabel(SerialParity parity)
{
    switch (parity) {
    case SerialParity::Even:
        return "Even";
    case SerialParity::Odd:
        return "Odd";
    case SerialParity::None:
        break;
    }
    return "None";
}

char parityLetter(SerialParity parity)
{
    // Labels must keep different first letters, or parityFromLetter would return the first parity
    // that shares one.
    return parityLabel(parity).front();
}

int stopBitsCount(SerialStopBits stopBits)
{
    return stopBits == SerialStopBits::Two ? 2 : 1;
}

std::optional<SerialStopBits> stopBitsFromCount(int count)
{
    for (const SerialStopBits stopBits : StopBitsChoices)
        if (stopBitsCount(stopBits) == count)
            return stopBits;
    return std::nullopt;
}

std::string framingText(const LineSettings &line)
{
    return std::to_string(line.baud) + " 8" + parityLetter(line.parity) +
           std::to_string(stopBitsCount(line.stopBits));
}

} // namespace Project2

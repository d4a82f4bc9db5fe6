// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The words every layer uses for a serial line and the place of a ballast on it: the framing,
// the endpoint, and the codes by which the ballast keeps its own line settings in its registers.
// The window's lists, the finder's plan, the command line, the settings files and the simulator
// all read them from here, so a rate or a name is changed in one place.
namespace Project2 {

// The enumerators' values are the ballast's register codes.
enum class SerialParity { None, Even, Odd };
enum class SerialStopBits { One, Two };

// Rate and framing of a serial line; always eight data bits.
struct LineSettings
{
    int baud = 9600;
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;

    // Start bit, eight data bits, parity bit if any, stop bits: 10 or 11 (or 12).
    int bitsPerCharacter() const;
    bool operator==(const LineSettings &) const = default;
};

inline constexpr int MinSlaveAddress = 1;
inline constexpr int MaxSlaveAddress = 247;
inline constexpr int FactorySlaveAddress = 100;

// Where one ballast is reached: a serial device path or a network address ("host:port"), the
// line's framing (unused on a network address) and the ballast's slave address.
struct Endpoint
{
    std::string port;
    int baud = 9600;
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
    int address = FactorySlaveAddress;

    LineSettings line() const { return {baud, parity, stopBits}; }
    void setLine(const LineSettings &line);
    bool operator==(const Endpoint &) const = default;
};

// The rates a ballast can use, rising; a rate's index is the code its rate register holds.
inline constexpr std::array<int, 11> BaudRates{1200,  2400,  4800,  9600,  14400, 19200,
                                               28800, 38400, 57600, 76800, 115200};
// Parities and stop bits in code order, as the lists show them.
inline constexpr std::array<SerialParity, 3> Parities{SerialParity::None, SerialParity::Even,
                                                      SerialParity::Odd};
inline constexpr std::array<SerialStopBits, 2> StopBitsChoices{SerialStopBits::One,
                                                               SerialStopBits::Two};

std::optional<int> baudFromCode(std::uint16_t code);
std::optional<std::uint16_t> codeFromBaud(int baud);
bool isBaudRate(int baud);
// "1200 2400 ... 115200": the rates for a message that lists what is allowed.
std::string baudRatesText();

std::optional<SerialParity> parityFromCode(std::uint16_t code);
std::uint16_t codeFromParity(SerialParity parity);
std::optional<SerialStopBits> stopBitsFromCode(std::uint16_t code);
std::uint16_t codeFromStopBits(SerialStopBits stopBits);

// "none", "even", "odd": the parity's key in files and on the command line.
std::string_view parityName(SerialParity parity);
std::optional<SerialParity> parityFromName(std::string_view name);
std::optional<SerialParity> parityFromLetter(std::string_view letter); // "N", "E", "O"
// "none, even or odd": the keys for a message that lists what is allowed.
std::string parityNamesText();
// "none|even|odd": the keys as a usage line offers them.
std::string parityChoicesText();
// "None", "Even", "Odd": the parity as the form's lists show it.
std::string_view parityLabel(SerialParity parity);
char parityLetter(SerialParity parity); // N, E, O

int stopBitsCount(SerialStopBits stopBits); // 1 or 2
std::optional<SerialStopBits> stopBitsFromCount(int count);

// "19200 8E1"
std::string framingText(const LineSettings &line);

} // namespace Project2

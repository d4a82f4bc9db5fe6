// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/LineOptions.h"

#include <algorithm>
#include <array>

namespace Project2::Cli {

namespace {

// Turns the words given before the command into a LineOptions and formats such settings back into
// text. An option that is absent leaves its field as it was, which is how the defaults survive.
// Values are checked one after another and the first bad one ends the work with an error text, so
// the fields taken before it have already changed and the result is usable only when the returned
// text is empty.
constexpr std::array<int, 11> Rates{1200,  2400,  4800,  9600,  14400, 19200,
                                    28800, 38400, 57600, 76800, 115200};

} // namespace

std::string TakeLineOptions(Arguments &args, LineOptions &line)
{
    if (auto port = args.option("--port"))
        line.port = *port;
    if (auto baud = args.option("--baud")) {
        // The range alone is not enough: 10000 lies between 1200 and 115200 but is not in Rates,
        // so it is refused. The error text repeats the table and must be changed with it.
        const auto n = ParseInteger(*baud, 1200, 115200);
        if (!n || std::find(Rates.begin(), Rates.end(), *n) == Rates.end())
            return "--baud must be one of 1200 2400 4800 9600 14400 19200 28800 38400 57600 "
                   "76800 115200";
        line.baud = static_cast<int>(*n);
    }
    if (auto parity = args.option("--parity")) {
        if (*parity == "none" || *parity == "N")
            line.parity = SerialParity::None;
        else if (*parity == "even" || *parity == "E")
            line.parity = SerialParity::Even;
        else if (*parity == "odd" || *parity == "O")
            line.parity = SerialParity::Odd;
        else
            return "--parity must be none, even or odd";
    }
    if (auto stop = args.option("--stop-bits")) {
        if (*stop == "1")
            line.stopBits = SerialStopBits::One;
        else if (*stop == "2")
            line.stopBits = SerialStopBits::Two;
        else
            return "--stop-bits must be 1 or 2";
    }
    // 1 to 247 are the addresses Modbus gives to single devices; 0 is its broadcast address, which
    // no device answers. Hexadecimal works too, so "0x10" becomes 16.
    if (auto address = args.option("--address")) {
        const auto n = ParseInteger(*address, 1, 247);
        if (!n)
            return "--address must be 1..247";
        line.address = static_cast<int>(*n);
    }
    // The lower bound also keeps 0 out of the user's reach, since a timeoutMs of 0 means that the
    // timeout is chosen from the rate.
    if (auto timeout = args.option("--timeout")) {
        const auto n = ParseInteger(*timeout, 10, 60000);
        if (!n)
            return "--timeout must be 10..60000 ms";
        line.timeoutMs = static_cast<int>(*n);
    }
    return {};
}

const char *ParityName(SerialParity parity)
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

std::string DescribeLine(const LineOptions &line)
{
    // Even parity at 19200 baud with one stop bit and address 5 gives "19200 8E1 address 5". The 8
    // data bits are fixed text, as there is no option for them.
    const char parity = line.parity == SerialParity::Even  ? 'E'
                        : line.parity == SerialParity::Odd ? 'O'
                                                           : 'N';
    return std::to_string(line.baud) + " 8" + parity +
           (line.stopBits == SerialStopBits::Two ? "2" : "1") + " address " +
           std::to_string(line.address);
}

} // namespace Project2::Cli

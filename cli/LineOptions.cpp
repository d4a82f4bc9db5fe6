// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/LineOptions.h"

namespace Project2::Cli {

// Moves the line options from the arguments into a LineOptions, checking the numbers and names on
// the way. An absent option leaves its field as it was. The first bad value ends the work with an
// error text, with earlier options already stored, so `line` is complete only when the text is
// empty.
std::string TakeLineOptions(Arguments &args, LineOptions &line)
{
    if (auto port = args.option("--port"))
        line.port = *port;
    if (auto baud = args.option("--baud")) {
        // The range limits the number before the cast to int; isBaudRate then refuses values
        // between two rates. BaudRates must therefore begin with its lowest and end with its
        // highest rate.
        const auto n = ParseInteger(*baud, BaudRates.front(), BaudRates.back());
        if (!n || !isBaudRate(static_cast<int>(*n)))
            return "--baud must be one of " + baudRatesText();
        line.baud = static_cast<int>(*n);
    }
    if (auto parity = args.option("--parity")) {
        const auto named = parityFromName(*parity);
        const auto lettered = parityFromLetter(*parity);
        if (!named && !lettered)
            return "--parity must be " + parityNamesText();
        line.parity = named ? *named : *lettered;
    }
    if (auto stop = args.option("--stop-bits")) {
        const auto count = ParseInteger(*stop, 1, 2);
        const auto stopBits = count ? stopBitsFromCount(static_cast<int>(*count)) : std::nullopt;
        if (!stopBits)
            return "--stop-bits must be 1 or 2";
        line.stopBits = *stopBits;
    }
    if (auto address = args.option("--address")) {
        const auto n = ParseInteger(*address, MinSlaveAddress, MaxSlaveAddress);
        if (!n)
            return "--address must be 1..247";
        line.address = static_cast<int>(*n);
    }
    if (auto timeout = args.option("--timeout")) {
        // The lower limit of 10 also keeps out 0, which in timeoutMs means that the rate decides.
        const auto n = ParseInteger(*timeout, 10, 60000);
        if (!n)
            return "--timeout must be 10..60000 ms";
        line.timeoutMs = static_cast<int>(*n);
    }
    return {};
}

std::string DescribeLine(const Endpoint &line)
{
    return framingText(line.line()) + " address " + std::to_string(line.address);
}

} // namespace Project2::Cli

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace Project2 {

// How long to wait for a reply at a given line rate, in milliseconds.
//
// The slow rates need the long waits: at 1200 baud the 46-register holding block alone takes
// about 0.8 s to come back. From 9600 up the ballast's own processing dominates, and from 38400
// a quarter of a second is plenty and keeps a dead line from stalling the exchange for long.
// A rate the table does not know gets the middle value, which suits the common 9600.
constexpr int ResponseTimeoutForBaudrate(std::uint32_t baudrate)
{
    switch (baudrate) {
    case 1200:
        return 2500;
    case 2400:
        return 1250;
    case 4800:
        return 750;
    case 9600:
    case 14400:
    case 19200:
    case 28800:
        return 500;
    case 38400:
    case 57600:
    case 76800:
    case 115200:
        return 250;
    default:
        return 500;
    }
}

// A gateway's address: the request crosses the network, waits for the serial side at whatever
// rate the gateway runs it, and comes back. A second covers the holding block at 9600 baud four
// times over and a slow or busy network besides, without letting a dead link stall a pass long.
inline constexpr int NetworkResponseTimeoutMs = 1000;

} // namespace Project2

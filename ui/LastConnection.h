// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/LinkTiming.h"
#include "link/ModbusClient.h"

#include <QString>

namespace Project2 {

// The connection panel's choices and the tooltip switch, kept between runs in the user's
// configuration directory (~/.config/vexo-control/vexo-control.conf), so the next start offers
// the line the engineer used last. A first start, and any entry missing or not understood, gives
// the factory settings.
struct LastConnection
{
    QString port = QStringLiteral("COM9"); // the port scan falls back when it is gone
    int baudRate = 9600;
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
    int address = 100;
    bool toolTips = true;
    // Reply timeout through a gateway (its address chosen as the port), in ms; only in the file.
    int networkTimeoutMs = NetworkResponseTimeoutMs;

    static LastConnection load();
    void save() const;
    // Back to the first start (tests begin each window there).
    static void forget();

    bool operator==(const LastConnection &) const = default;
};

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/LastConnection.h"

#include <QSettings>

#include <algorithm>
#include <array>

namespace Project2 {

namespace {

// Named here rather than through the application object, so the file is the same for every
// entry point that builds the window.
QSettings store()
{
    // QSettings cannot be copied or moved, so it has to be returned as an unnamed temporary.
    // Language.cpp keeps its entry in this same store.
    return QSettings(QStringLiteral("vexo-control"), QStringLiteral("vexo-control"));
}

constexpr std::array<int, 11> BaudRates{1200,  2400,  4800,  9600,  14400, 19200,
                                        28800, 38400, 57600, 76800, 115200};
constexpr int MinAddress = 1;
constexpr int MaxAddress = 247;

// These strings are the file format: after a rename, an entry saved under the old key is no longer
// found and its default applies.
const QString PortKey = QStringLiteral("connection/port");
const QString BaudRateKey = QStringLiteral("connection/baudRate");
const QString ParityKey = QStringLiteral("connection/parity");
const QString StopBitsKey = QStringLiteral("connection/stopBits");
const QString AddressKey = QStringLiteral("connection/address");
const QString ToolTipsKey = QStringLiteral("window/toolTips");
const QString NetworkTimeoutKey = QStringLiteral("connection/networkTimeoutMs");
constexpr int MinNetworkTimeoutMs = 100;
constexpr int MaxNetworkTimeoutMs = 60000;

// Both save() and load() use these spellings, so the two directions cannot drift apart.
QString parityName(SerialParity parity)
{
    switch (parity) {
    case SerialParity::Even:
        return QStringLiteral("even");
    case SerialParity::Odd:
        return QStringLiteral("odd");
    default:
        return QStringLiteral("none");
    }
}

} // namespace

LastConnection LastConnection::load()
{
    const QSettings settings = store();
    // Starts from the defaults; each entry replaces its own field only if it passes its check, so
    // one bad entry does not cost the others.
    LastConnection last;
    const QString port = settings.value(PortKey).toString();
    if (!port.isEmpty())
        last.port = port;

    bool isNumber = false;
    const int baudRate = settings.value(BaudRateKey).toInt(&isNumber);
    // The rate must match the list exactly: 19200 is taken, 10000 leaves 9600.
    if (isNumber && std::find(BaudRates.begin(), BaudRates.end(), baudRate) != BaudRates.end())
        last.baudRate = baudRate;

    const QString parity = settings.value(ParityKey).toString();
    // The comparison is case-sensitive: "even" selects Even, while "Even" or a missing entry
    // matches nothing and leaves None.
    for (const SerialParity p : {SerialParity::None, SerialParity::Even, SerialParity::Odd})
        if (parity == parityName(p))
            last.parity = p;

    const int stopBits = settings.value(StopBitsKey).toInt(&isNumber);
    if (isNumber && (stopBits == 1 || stopBits == 2))
        last.stopBits = stopBits == 2 ? SerialStopBits::Two : SerialStopBits::One;

    const int address = settings.value(AddressKey).toInt(&isNumber);
    // Both ends are included: 1 and 247 are taken, 0 and 248 leave 100.
    if (isNumber && address >= MinAddress && address <= MaxAddress)
        last.address = address;

    const int networkTimeout = settings.value(NetworkTimeoutKey).toInt(&isNumber);
    if (isNumber && networkTimeout >= MinNetworkTimeoutMs && networkTimeout <= MaxNetworkTimeoutMs)
        last.networkTimeoutMs = networkTimeout;

    const QVariant toolTips = settings.value(ToolTipsKey);
    // A missing entry would convert to false and switch the tooltips off, against their default of
    // true.
    if (toolTips.isValid())
        last.toolTips = toolTips.toBool();
    return last;
}

void LastConnection::save() const
{
    // Values are written unchecked, as load() does the filtering; the destructor of this local
    // object flushes them to the file.
    QSettings settings = store();
    settings.setValue(PortKey, port);
    settings.setValue(BaudRateKey, baudRate);
    settings.setValue(ParityKey, parityName(parity));
    settings.setValue(StopBitsKey, stopBits == SerialStopBits::Two ? 2 : 1);
    settings.setValue(AddressKey, address);
    settings.setValue(ToolTipsKey, toolTips);
    settings.setValue(NetworkTimeoutKey, networkTimeoutMs);
}

void LastConnection::forget()
{
    QSettings settings = store();
    // Clears the whole store, not just the keys above, so the language remembered by Language.cpp
    // is forgotten too.
    settings.clear();
}

} // namespace Project2

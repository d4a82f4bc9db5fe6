// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/LastConnection.h"

#include <QSettings>

namespace Project2 {

namespace {

// Named here rather than through the application object, so the file is the same for every
// entry point that builds the window.
QSettings store()
{
    return QSettings(QStringLiteral("vexo-control"), QStringLiteral("vexo-control"));
}

const QString PortKey = QStringLiteral("connection/port");
const QString BaudRateKey = QStringLiteral("connection/baudRate");
const QString ParityKey = QStringLiteral("connection/parity");
const QString StopBitsKey = QStringLiteral("connection/stopBits");
const QString AddressKey = QStringLiteral("connection/address");
const QString ToolTipsKey = QStringLiteral("window/toolTips");
const QString NetworkTimeoutKey = QStringLiteral("connection/networkTimeoutMs");
// Both limits are inclusive and checked only on loading: 100 and 60000 are taken, while 99 or
// 60001 leaves the default timeout in place.
constexpr int MinNetworkTimeoutMs = 100;
constexpr int MaxNetworkTimeoutMs = 60000;

} // namespace

// Starts from the struct's defaults and replaces a field only once its own entry has passed its
// check, so one bad entry does not cost the others.
LastConnection LastConnection::load()
{
    const QSettings settings = store();
    LastConnection last;
    const QString port = settings.value(PortKey).toString();
    // An empty port saved earlier therefore comes back as the default port, not as an empty one.
    if (!port.isEmpty())
        last.port = port;

    bool isNumber = false;
    // toInt() returns 0 for missing or non-numeric text, so the flag has to be read before the
    // number; each later toInt() sets it afresh.
    const int baudRate = settings.value(BaudRateKey).toInt(&isNumber);
    if (isNumber && isBaudRate(baudRate))
        last.baudRate = baudRate;

    const std::string parity = settings.value(ParityKey).toString().toStdString();
    last.parity = parityFromName(parity).value_or(last.parity);

    const int stopBits = settings.value(StopBitsKey).toInt(&isNumber);
    if (isNumber)
        last.stopBits = stopBitsFromCount(stopBits).value_or(last.stopBits);

    const int address = settings.value(AddressKey).toInt(&isNumber);
    if (isNumber && address >= MinSlaveAddress && address <= MaxSlaveAddress)
        last.address = address;

    const int networkTimeout = settings.value(NetworkTimeoutKey).toInt(&isNumber);
    if (isNumber && networkTimeout >= MinNetworkTimeoutMs && networkTimeout <= MaxNetworkTimeoutMs)
        last.networkTimeoutMs = networkTimeout;

    const QVariant toolTips = settings.value(ToolTipsKey);
    // A missing entry would convert to false and switch the tooltips off on a first start.
    if (toolTips.isValid())
        last.toolTips = toolTips.toBool();
    return last;
}

void LastConnection::save() const
{
    QSettings settings = store();
    settings.setValue(PortKey, port);
    settings.setValue(BaudRateKey, baudRate);
    // Parity goes out as its name and stop bits as their count, the forms load() parses back.
    settings.setValue(ParityKey, QString::fromLatin1(parityName(parity)));
    settings.setValue(StopBitsKey, stopBitsCount(stopBits));
    settings.setValue(AddressKey, address);
    settings.setValue(ToolTipsKey, toolTips);
    settings.setValue(NetworkTimeoutKey, networkTimeoutMs);
}

void LastConnection::forget()
{
    QSettings settings = store();
    // Empties the whole store, including the language and last folder that other code keeps under
    // the same names.
    settings.clear();
}

} // namespace Project2

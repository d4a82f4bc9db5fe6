// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/PortNames.h"

#include <QSerialPortInfo>

namespace Project2 {

// Gathers the serial ports on offer and picks the one to select. ListSerialPorts reads the
// system's ports and hands them to MergePortLists, which runs each system name through
// PortDisplayName; ChoosePortIndex then searches a finished list. Nothing is kept between calls.
QString PortDisplayName(const QString &shortName)
{
    QByteArray bytes = shortName.toUtf8();
    // A name without digits shrinks to its first byte, so "abc" becomes "a"; an empty name stays
    // empty.
    while (bytes.size() > 1) {
        const char last = bytes.back();
        if (last >= '0' && last <= '9')
            break;
        bytes.chop(1);
    }
    return QString::fromUtf8(bytes);
}

QList<PortEntry> MergePortLists(const QStringList &extraPorts,
                                const QList<QPair<QString, QString>> &systemPorts)
{
    QList<PortEntry> ports;
    QStringList seen;
    for (const QString &path : extraPorts) {
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen << path;
        ports.append({path, path, path});
    }
    for (const auto &[location, shortName] : systemPorts) {
        // A port already given by path keeps that entry, so its path stays the name shown.
        if (seen.contains(location))
            continue;
        seen << location;
        ports.append({location, shortName, PortDisplayName(shortName)});
    }
    return ports;
}

QList<PortEntry> ListSerialPorts(const QStringList &extraPorts)
{
    QList<QPair<QString, QString>> systemPorts;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        systemPorts.append({info.systemLocation(), info.portName()});
    return MergePortLists(extraPorts, systemPorts);
}

int ChoosePortIndex(const QList<PortEntry> &ports, const QString &remembered)
{
    if (ports.isEmpty())
        return -1;
    for (qsizetype i = 0; i < ports.size(); ++i)
        if (ports[i].location == remembered)
            return static_cast<int>(i);
    // A separate second loop lets a matching path further down win over an earlier short name.
    for (qsizetype i = 0; i < ports.size(); ++i)
        if (ports[i].shortName == remembered)
            return static_cast<int>(i);
    return 0;
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Project2 {

// One port that a scan offers: the path that opens it and the text the port list shows.
struct PortEntry
{
    QString location;    // device path, e.g. /dev/ttyUSB0: what the link opens
    QString shortName;   // the system's name, e.g. ttyUSB0; the path for a port given by path
    QString displayName; // what the port box shows
};

// The short name a driver reports can carry stray characters after the port's number ("COM4x"),
// so the list shows it cut back to its last digit: trailing bytes that are not ASCII digits go
// while more than one byte is left. Works on UTF-8 bytes, as the name came from the system.
QString PortDisplayName(const QString &shortName);

// The ports a scan offers: first the paths given on the command line, in their order and shown
// as given (a pseudo-terminal or a /dev/serial/by-id link is not in the system's list, and the
// user recognises the path typed), then the system's ports in the system's order, each once.
QList<PortEntry> ListSerialPorts(const QStringList &extraPorts);
// The same from an explicit system list of (device path, short name) pairs.
QList<PortEntry> MergePortLists(const QStringList &extraPorts,
                                const QList<QPair<QString, QString>> &systemPorts);

// Which entry a scan selects: the one the user had chosen before (by path, or by short name
// for the initial "COM9"), otherwise the first; -1 when there is no port at all.
int ChoosePortIndex(const QList<PortEntry> &ports, const QString &remembered);

} // namespace Project2

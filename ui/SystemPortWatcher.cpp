// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SystemPortWatcher.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace Project2 {

std::string SystemPortWatcher::usbSerialNumberOf(const std::string &path)
{
    const QString port = QFile::decodeName(path.c_str());
    const QString device = QFileInfo(port).canonicalFilePath();
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (info.systemLocation() == device || info.systemLocation() == port)
            return info.serialNumber().toStdString();
    return {};
}

std::string SystemPortWatcher::findReturnedPort(const LostPort &lost, bool scanList)
{
    const QString port = QFile::decodeName(lost.port.c_str());
    // exists() follows a link: a by-id link or a simulator's link whose device is gone is not
    // there.
    const bool pathBack = QFileInfo::exists(port);
    if (lost.usbSerialNumber.empty())
        return pathBack ? lost.port : std::string();
    if (pathBack && !PortNameMayChange(lost.port))
        return lost.port;
    // A renumbered name may now be another adapter's: only its serial number tells.
    if (!scanList)
        return {};
    const QString wanted = QString::fromStdString(lost.usbSerialNumber);
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (info.serialNumber() == wanted)
            return QFile::encodeName(info.systemLocation()).toStdString();
    return {};
}

} // namespace Project2

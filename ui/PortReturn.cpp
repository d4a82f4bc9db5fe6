// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/PortReturn.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <array>

namespace Project2 {

namespace {

using std::chrono::milliseconds;

// Works out how long to wait between reconnections and where a lost port can be opened again.
// UsbSerialNumberOf has to run while the adapter is still listed, because FindReturnedPort later
// compares that number with the ports present then. No state is kept here, so the caller counts
// the failures and holds the LostPort.
constexpr std::array<milliseconds, 4> SerialBackoff{milliseconds(250), milliseconds(500),
                                                    milliseconds(1000), milliseconds(2000)};
constexpr std::array<milliseconds, 6> NetworkBackoff{milliseconds(250),  milliseconds(500),
                                                     milliseconds(1000), milliseconds(2000),
                                                     milliseconds(4000), milliseconds(5000)};

template <std::size_t N>
milliseconds step(const std::array<milliseconds, N> &steps, int failedAttempts)
{
    // The first failure takes the first wait, and counts past the table stay on its last: serial
    // failure 7 gives index 6, cut to 3, so 2000 ms.
    const auto index = static_cast<std::size_t>(std::max(failedAttempts, 1) - 1);
    return steps[std::min(index, N - 1)];
}

} // namespace

milliseconds ReconnectBackoff(int failedAttempts, bool network)
{
    if (failedAttempts <= 0)
        return milliseconds(0);
    return network ? step(NetworkBackoff, failedAttempts) : step(SerialBackoff, failedAttempts);
}

bool PortNameMayChange(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
}

QString UsbSerialNumberOf(const QString &path)
{
    // The link is resolved first because the system lists the device it points to, not the link.
    const QString device = QFileInfo(path).canonicalFilePath();
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (info.systemLocation() == device || info.systemLocation() == path)
            return info.serialNumber();
    return {};
}

QString FindReturnedPort(const LostPort &lost, bool scanList)
{
    // exists() follows a link: a by-id link or a simulator's link whose device is gone is not
    // there.
    if (QFileInfo::exists(lost.port))
        return lost.port;
    // Without this check an empty number would match the first listed port that reports no serial
    // number.
    if (!scanList || lost.usbSerialNumber.isEmpty())
        return {};
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (info.serialNumber() == lost.usbSerialNumber)
            return info.systemLocation();
    return {};
}

} // namespace Project2

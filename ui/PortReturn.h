// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <chrono>

namespace Project2 {

// A port whose link was lost because the port itself went away (adapter unplugged, gateway's
// connection dropped), and what finds it again.
struct LostPort
{
    QString port;            // the path or address the link had open
    QString usbSerialNumber; // for a ttyUSB/ttyACM name, which may come back under another number
    bool network = false;
};

// How long to wait after `failedAttempts` failed reconnections before the next. A serial port is
// only tried once its path is there again, so its waits cover a driver that is still setting it
// up; a gateway can only be found by trying, so its waits grow further.
std::chrono::milliseconds ReconnectBackoff(int failedAttempts, bool network);

// True for a name the kernel numbers in plug-in order (ttyUSB0, ttyACM1), which another adapter
// may take while this one is away; a /dev/serial/by-id link names the adapter itself.
bool PortNameMayChange(const QString &path);

// The USB serial number of the adapter behind `path` (empty when it has none, or is no USB
// adapter). Asks udev through the system's port list (a few milliseconds), so only at connect.
QString UsbSerialNumberOf(const QString &path);

// Where the lost port is now: its own path once that exists again; otherwise, with `scanList`
// and a serial number, the port that carries that number under another name; else empty.
// Without `scanList` it costs one stat().
QString FindReturnedPort(const LostPort &lost, bool scanList);

} // namespace Project2

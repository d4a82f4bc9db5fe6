// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <string>

namespace Project2 {

// A port whose link was lost because the port itself went away (adapter unplugged, gateway's
// connection dropped), and what finds it again.
struct LostPort
{
    std::string port;            // the path or address the link had open
    std::string usbSerialNumber; // for a ttyUSB/ttyACM name, which may come back under another
    bool network = false;
};

// The system's port list as the reconnection needs it. The window's implementation asks udev
// (through Qt Serial Port); the session itself never lists ports, so it stays free of any
// toolkit and a test or the command-line tool can give it another.
class PortWatcher
{
public:
    virtual ~PortWatcher() = default;

    // The USB serial number of the adapter behind `path` (empty when it has none, or is no USB
    // adapter). May cost a few milliseconds: asked at connect, while the adapter is surely there.
    virtual std::string usbSerialNumberOf(const std::string &path) = 0;
    // Where the lost port is now, or empty. Without `scanList` it may only look at the path
    // itself (one stat()); with it, it may read the system's port list.
    virtual std::string findReturnedPort(const LostPort &lost, bool scanList) = 0;
};

// True for a name the kernel numbers in plug-in order (ttyUSB0, ttyACM1), which another adapter
// may take while this one is away; a /dev/serial/by-id link names the adapter itself.
bool PortNameMayChange(const std::string &path);

// How long to wait after `failedAttempts` failed reconnections before the next. A serial port is
// only tried once its path is there again, so its waits cover a driver that is still setting it
// up; a gateway can only be found by trying, so its waits grow further.
std::chrono::milliseconds ReconnectBackoff(int failedAttempts, bool network);

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "session/PortWatcher.h"

namespace Project2 {

// The system's serial ports as udev lists them (through Qt Serial Port), for the session's
// reconnection.
//
// How the return is seen. A serial port is looked for with one stat() of its path (under 1 us);
// the system's port list goes through udev and costs 5-6 ms here, so it is read only when the
// session says so (about once a second), and only for a ttyUSB/ttyACM name. Such a name is
// numbered in plug-in order: while the adapter is away another one may take its name, so a path
// that exists again counts only when the adapter behind it has the lost one's serial number. udev's
// events are not used: a pseudo-terminal (the simulator's, a serial-over-network driver's) raises
// none, nor does a container without udev, and the stat() answers within the interval anyway.
class SystemPortWatcher : public PortWatcher
{
public:
    std::string usbSerialNumberOf(const std::string &path) override;
    std::string findReturnedPort(const LostPort &lost, bool scanList) override;
};

} // namespace Project2

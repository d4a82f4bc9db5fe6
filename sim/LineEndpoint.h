// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sim/SlaveLine.h"

#include <memory>
#include <string>

namespace Project2::Sim {

// Where the ballast's bytes come and go: a pseudo-terminal, a real serial port or a TCP port.
class LineEndpoint
{
public:
    virtual ~LineEndpoint() = default;
    // The descriptor the loop reads requests from and writes replies to; -1 while unplugged.
    virtual int fd() const = 0;
    // What a master opens, for messages.
    virtual std::string name() const = 0;
    // Follows the ballast's line settings after a save. Throws std::runtime_error.
    virtual void apply(const SlaveLine &line) = 0;
    // Unplug and plug back: the master loses its port; throws std::runtime_error where that
    // makes no sense (a real port).
    virtual void unplug() = 0;
    virtual void plug() = 0;
    // False when the master talks at other line settings: the ballast then hears nothing.
    virtual bool hearsMaster() const { return true; }

    // A network endpoint: masters connect to it (listenFd() is readable when one does) and may
    // go away again without the line being gone. Serial endpoints have none of this.
    virtual int listenFd() const { return -1; }
    // Takes a master's new connection, which replaces the one before; false when none came.
    virtual bool acceptMaster() { return false; }
    // The master closed its connection or it failed: true when the endpoint goes on listening,
    // false when this means the line itself has gone.
    virtual bool masterLeft() { return false; }
    // Frames come in a Modbus TCP header instead of between t3.5 silences.
    virtual bool mbap() const { return false; }
    // The master's pace is a gateway's business here: no gap between frames to keep.
    virtual bool keepsLinePace() const { return true; }
};

// A pty pair whose slave end appears at `linkPath` (a symlink, replaced if stale, removed on
// destruction). The simulator keeps the slave end open itself, so a master closing the port
// never ends the simulator and the master end never reports a hang-up.
//
// With `strictLine` the ballast hears a master only when the rate and stop bits it programmed
// on the pty are the ballast's own, as a ballast at other settings hears only garbage.
std::unique_ptr<LineEndpoint> openPtyLine(const std::string &linkPath, const SlaveLine &line,
                                          bool strictLine = false);

// A TCP port at `hostPort` ("HOST:PORT", "[::1]:PORT"; port 0 lets the system choose) that a
// master connects to as to an Ethernet gateway: RTU frames passed through, or with `mbap` Modbus
// TCP. One master at a time: a new connection replaces the old one, so a master whose connection
// died unnoticed is never locked out by it. name() is the address a master opens
// (tcp://HOST:PORT or mbap://HOST:PORT, with the port chosen). unplug() closes the connection
// and stops listening; plug() listens again on the same port.
std::unique_ptr<LineEndpoint> openTcpListener(const std::string &hostPort, bool mbap);

// A real serial port (USB adapter), held exclusively and programmed exactly.
std::unique_ptr<LineEndpoint> openSerialLine(const std::string &device, const SlaveLine &line);

} // namespace Project2::Sim

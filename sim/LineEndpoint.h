// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sim/SlaveLine.h"

#include <memory>
#include <string>

namespace Project2::Sim {

// Where the ballast's bytes come and go: a pseudo-terminal or a real serial port.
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
};

// A pty pair whose slave end appears at `linkPath` (a symlink, replaced if stale, removed on
// destruction). The simulator keeps the slave end open itself, so a master closing the port
// never ends the simulator and the master end never reports a hang-up.
//
// With `strictLine` the ballast hears a master only when the rate and stop bits it programmed
// on the pty are the ballast's own, as a ballast at other settings hears only garbage.
std::unique_ptr<LineEndpoint> openPtyLine(const std::string &linkPath, const SlaveLine &line,
                                          bool strictLine = false);

// A real serial port (USB adapter), held exclusively and programmed exactly.
std::unique_ptr<LineEndpoint> openSerialLine(const std::string &device, const SlaveLine &line);

} // namespace Project2::Sim

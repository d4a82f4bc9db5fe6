// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/SerialLine.h"

#include <optional>

namespace Project2::Sim {

// The line settings a master programmed on the terminal `fd` (on a pty both ends share them).
// The kernel clears the parity bit of a pty, so the parity comes back as none whatever the
// master asked for; the rate and the stop bits are kept.
std::optional<LineSettings> masterSettings(int fd);

// Whether a ballast with `own` settings hears a master that programmed `master`: the rate and
// the stop bits must agree (the parity cannot be seen on a pty).
bool hearsMaster(const LineSettings &own, const LineSettings &master);

} // namespace Project2::Sim

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>

namespace Project2 {

class VexoModbusClass;

// Someone who wants to know how every exchange pass ended and which writes the ballast took
// (the recorder). The link knows only this interface, never who is behind it.
//
// Both calls come under the bus lock, so the link's line settings may be read and nobody
// connects or disconnects meanwhile; both must return quickly, since the next request waits.
class PassObserver
{
public:
    virtual ~PassObserver() = default;

    // After every completed pass of the exchange thread. `portOpen` false: the pass found the
    // port closed (then the bus lock is not held and only the flags may be read).
    virtual void passEnded(const VexoModbusClass &link, bool portOpen) = 0;

    // After the ballast acknowledged a write of `value` into holding register `reg`; `before` is
    // what the last holding-block read showed there, if anything.
    virtual void writeAcknowledged(std::uint16_t reg, std::optional<std::uint16_t> before,
                                   std::uint16_t value) = 0;
};

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

namespace Project2::Bench {

// What the line itself costs, with no software at either end: the characters on the wire and
// the silences that Modbus RTU requires between frames.
struct WireTime
{
    int baud = 9600;
    int bitsPerCharacter = 10; // start + 8 data + stop; 11 with parity or a second stop bit

    double characterMs() const;
    // t3.5; fixed at 1.75 ms above 19200 baud, as the standard recommends.
    double gapMs() const;
    double framesMs(std::size_t characters) const;
    // The least time one request and its reply can take back to back on a bus: the silence
    // that must precede the request, the request, the slave's turnaround of at least t3.5 and
    // the reply.
    double exchangeLimitMs(std::size_t requestBytes, std::size_t replyBytes) const;
};

inline constexpr std::size_t ReadRequestBytes = 8; // id, fc, start, count, CRC
inline constexpr std::size_t WriteSingleBytes = 8; // request and its echo
constexpr std::size_t readReplyBytes(std::size_t registers)
{
    return 5 + 2 * registers; // id, fc, byte count, data, CRC
}

} // namespace Project2::Bench

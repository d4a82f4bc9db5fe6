// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/MasterSettings.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace Project2::Sim {

namespace {

// Maps a termios speed code to bits per second. A code missing here, B230400 for one, gives
// nullopt, and masterSettings() then reports no settings at all.
std::optional<int> standardRate(unsigned code)
{
    switch (code) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<LineSettings> masterSettings(int fd)
{
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return std::nullopt;
    const unsigned code = t.c_cflag & CBAUD;
    // BOTHER marks a rate without a code of its own, such as 14400; the kernel then holds it as a
    // plain number in c_ospeed, which only the termios2 call delivers.
    const std::optional<int> baud =
        code == BOTHER ? std::optional<int>(static_cast<int>(t.c_ospeed)) : standardRate(code);
    if (!baud)
        return std::nullopt;
    LineSettings s;
    s.baud = *baud;
    // PARODD means something only while PARENB is set, so PARENB is tested first.
    s.parity = !(t.c_cflag & PARENB)  ? SerialParity::None
               : (t.c_cflag & PARODD) ? SerialParity::Odd
                                      : SerialParity::Even;
    s.stopBits = (t.c_cflag & CSTOPB) ? SerialStopBits::Two : SerialStopBits::One;
    return s;
}

bool hearsMaster(const LineSettings &own, const LineSettings &master)
{
    return own.baud == master.baud && own.stopBits == master.stopBits;
}

} // namespace Project2::Sim

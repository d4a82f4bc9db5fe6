// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/ModbusClient.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// From <asm/termbits.h>, which clashes with glibc's <termios.h>; only the files that build or
// inspect the struct include it.
struct termios2;

namespace Project2 {

struct LineSettings
{
    int baud = 9600;
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;

    // Start bit, eight data bits, parity bit if any, stop bits: 10 or 11 (or 12).
    int bitsPerCharacter() const;
};

// Raw 8-bit line for `settings`, the rate programmed exactly through BOTHER (so 14400, 28800
// and 76800 are not silently rounded to a standard rate). Pure: testable without a port.
termios2 makeTermios2(const LineSettings &settings);

// Programs an open terminal and reads the rate back; throws ModbusError (Open) with errno
// when the driver refuses the settings or programs another rate.
void applyLineSettings(int fd, const LineSettings &settings);

// The reason a port could not be opened, in words a service engineer can act on.
std::string openErrorText(const std::string &path, int error);

// One serial port held exclusively, with waits that another thread can cut short.
//
// Every wait polls the port together with a cancel eventfd: cancel() (safe from any thread)
// makes the current and every later wait throw Cancelled until clearCancel(). Everything else
// belongs to the one thread that owns the transaction; close() must not run while that thread
// may still use the descriptor.
class SerialLine
{
public:
    using Clock = std::chrono::steady_clock;

    SerialLine();
    ~SerialLine();
    SerialLine(const SerialLine &) = delete;
    SerialLine &operator=(const SerialLine &) = delete;

    void open(const std::string &path, const LineSettings &settings);
    void close() noexcept;
    bool isOpen() const noexcept { return mFd >= 0; }
    const LineSettings &settings() const noexcept { return mSettings; }

    void cancel() noexcept;
    void clearCancel() noexcept;

    // Drops what is waiting in the input queue; returns how many bytes were read and dropped.
    // With `keep`, what was read is appended there, so that a watcher sees what was dropped.
    std::size_t discardInput(std::vector<std::uint8_t> *keep = nullptr);
    void writeAll(std::span<const std::uint8_t> bytes);
    void drainOutput();

    // True as soon as input is waiting, false when `deadline` passes first. Throws Io when the
    // line hangs up (adapter unplugged, far end of a pty closed).
    bool waitForInput(Clock::time_point deadline);
    // Appends what is waiting without blocking; returns the number of bytes read.
    std::size_t readAvailable(std::vector<std::uint8_t> &buffer);
    // Sleeps until `until` unless cancelled; the port is not watched meanwhile.
    void pauseUntil(Clock::time_point until);

private:
    // Polls the port (when `events` is not 0) and the cancel fd; returns the port's revents,
    // 0 on deadline. Throws Cancelled.
    short waitFor(short events, Clock::time_point deadline);
    [[noreturn]] void failIo(const std::string &what, int error) const;

    int mFd = -1;
    int mCancelFd = -1;
    std::string mPath;
    LineSettings mSettings;
};

} // namespace Project2

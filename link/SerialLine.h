// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/ModbusClient.h"
#include "link/Transport.h"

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

// Raw 8-bit line for `settings`, the rate programmed exactly through BOTHER (so 14400, 28800
// and 76800 are not silently rounded to a standard rate). Pure: testable without a port.
termios2 makeTermios2(const LineSettings &settings);

// Programs an open terminal and reads the rate back; throws ModbusError (Open) with errno
// when the driver refuses the settings or programs another rate.
void applyLineSettings(int fd, const LineSettings &settings);

// The reason a port could not be opened, in words a service engineer can act on.
std::string openErrorText(const std::string &path, int error);

// One serial port held exclusively, with waits that another thread can cut short (see
// Transport).
class SerialLine final : public Transport
{
public:
    SerialLine() = default;
    ~SerialLine() override;

    void open(const std::string &path, const LineSettings &settings);
    void close() noexcept override;
    bool isOpen() const noexcept override { return mFd >= 0; }
    const LineSettings &settings() const noexcept { return mSettings; }

    std::size_t discardInput(std::vector<std::uint8_t> *keep = nullptr) override;
    void writeAll(std::span<const std::uint8_t> bytes) override;
    void drainOutput() override;
    bool waitForInput(Clock::time_point deadline) override;
    std::size_t readAvailable(std::vector<std::uint8_t> &buffer) override;

    std::chrono::microseconds characterTime() const override;
    std::chrono::microseconds frameGap() const override;

private:
    [[noreturn]] void failWait(int error) override { failIo("poll", error); }
    [[noreturn]] void failIo(const std::string &what, int error) const;

    int mFd = -1;
    std::string mPath;
    LineSettings mSettings;
};

} // namespace Project2

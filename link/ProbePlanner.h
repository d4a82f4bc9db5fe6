// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/SerialLine.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace Project2 {

bool sameLine(const LineSettings &a, const LineSettings &b);

// One question to the line: is a ballast at `address` with these settings?
struct Probe
{
    LineSettings line;
    std::uint8_t address = 100;
    std::chrono::milliseconds timeout{0}; // for the first byte of the answer
};

// Decides which settings and addresses to try, most likely first, and learns from what the
// probes heard. Pure: no line, no clock; the runner (DeviceFinder) asks it for the next probe
// and tells it what happened.
//
// Order: the likely addresses (the factory one, and the one the user entered) at every rate and
// framing, the factory settings and the user's own first; then every other address at each of
// those settings. Garbage heard at a rate means a device talks there with other settings, so
// that rate's other framings and its neighbouring rates move to the front. A device found
// narrows the rest to the other addresses at its settings (one bus, one set of settings), so
// that a second ballast on the bus is listed too. The user may pin the rate and bound the
// addresses swept.
class ProbePlanner
{
public:
    // Every rate a ballast can use, most common first.
    static std::vector<int> rates();
    static constexpr std::uint8_t FactoryAddress = FactorySlaveAddress;

    struct Options
    {
        LineSettings factory{9600, SerialParity::None, SerialStopBits::One};
        std::uint8_t factoryAddress = FactoryAddress;
        // The settings and address the connection panel shows: tried right after the factory's.
        std::optional<LineSettings> entered;
        std::optional<std::uint8_t> enteredAddress;
        bool everyAddress = true; // false: the likely addresses only
        // The addresses swept (both included); a likely address outside them is not tried.
        int firstAddress = MinSlaveAddress;
        int lastAddress = MaxSlaveAddress;
        std::optional<int> onlyRate; // the rate is known: its four framings only
    };

    ProbePlanner()
        : ProbePlanner(Options{})
    {}
    explicit ProbePlanner(Options options);

    std::optional<Probe> next();
    void heardGarbage(const LineSettings &line);
    void found(const LineSettings &line);

    std::size_t done() const { return mDone; }
    std::size_t remaining() const;
    // What the remaining probes take when nothing answers.
    std::chrono::milliseconds timeLeft() const;

    // As long as an answer at this rate takes to come in whole: the slave's turnaround (t3.5),
    // the answer's characters, and an allowance for the ballast's own work and a USB adapter's
    // latency; never above the connection panel's timeout for the rate.
    static std::chrono::milliseconds timeoutFor(const LineSettings &line);
    // The time a probe that hears nothing takes, all in: the silence kept before it, the
    // request on the wire, the wait.
    static std::chrono::microseconds silentProbeCost(const LineSettings &line);
    // Every setting (each rate in four framings) in trying order, the factory settings first.
    static std::vector<LineSettings> allSettings(const LineSettings &factory);

private:
    struct Likely
    {
        LineSettings line;
        std::uint8_t address;
    };
    template <typename T, typename LineOf>
    static void promote(std::deque<T> &queue, const LineSettings &heard, LineOf lineOf);
    int sweepLeftInCurrent() const;

    Options mOptions;
    std::deque<Likely> mLikely;                // first stage: the likely addresses
    std::vector<std::uint8_t> mSweepAddresses; // second stage: these at each setting
    std::deque<LineSettings> mToSweep;
    std::optional<LineSettings> mSweeping;
    std::size_t mNextSweep = 0; // index into mSweepAddresses
    std::size_t mDone = 0;
};

} // namespace Project2

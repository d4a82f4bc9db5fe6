// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/FrameObserver.h"
#include "link/ProbePlanner.h"

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace Project2 {

struct FoundDevice
{
    LineSettings line;
    std::uint8_t address = 0;
    std::string typeName;         // empty when the ballast did not give it
    bool exceptionAnswer = false; // it answered the probe with an exception: still a device
    bool lateAnswer = false;      // its answer came after the probe's wait
};

struct FinderProgress
{
    Probe probe;
    std::size_t done = 0;
    std::size_t total = 0;
    std::chrono::milliseconds elapsed{0};
    // What the probes left take if nothing answers, at the pace the probes so far kept: the
    // wire-time reckoning alone misses what an adapter and the port add to each probe.
    std::chrono::milliseconds timeLeft{0};
};

struct FinderReport
{
    enum class Advice {
        None,          // devices found
        CheckWiring,   // silence at every setting: wiring and power, A/B swapped first
        WrongSettings, // something talks, but nothing it said could be read
        EchoOnly       // only our own requests came back: the adapter echoes, nobody answers
    };

    std::vector<FoundDevice> devices;
    std::vector<LineSettings> garbageAt; // settings at which unreadable bytes were heard
    bool echo = false;                   // the adapter sends our requests back to us
    bool cancelled = false;
    std::string portError; // the port could not be opened: nothing was tried
    // The port is a gateway's network address: its serial side's rate, parity and stop bits are
    // the gateway's, so there was nothing to sweep and nothing was tried.
    bool networkAddress = false;
    std::size_t probes = 0;
    std::chrono::milliseconds elapsed{0};

    Advice advice() const;
};

// Looks for ballasts on one serial port whose settings are unknown, with the smallest request
// a ballast answers (one input register), probe by probe as the planner orders them. Each probe
// goes through a ModbusClient of its own, so every frame passes the client's one tap: `forward`
// (the line view's log) sees them all.
//
// The caller makes sure nothing else talks on the port meanwhile (the window's finder closes
// the session's link first; the port is opened exclusively anyway).
class DeviceFinder
{
public:
    explicit DeviceFinder(std::string port, ProbePlanner::Options options = {},
                          FrameObserver *forward = nullptr);

    using ProgressHandler = std::function<void(const FinderProgress &)>;
    using FoundHandler = std::function<void(const FoundDevice &)>;

    // Runs until every probe is done or `stop` is requested; a stop cuts the probe in flight
    // short. The handlers run on the calling thread.
    FinderReport run(std::stop_token stop, const ProgressHandler &progress = {},
                     const FoundHandler &found = {});

    // The smallest request a ballast answers.
    static constexpr int ProbeRegister = 0; // 30001
    static constexpr int ProbeCount = 1;

private:
    std::string mPort;
    ProbePlanner::Options mOptions;
    FrameObserver *mForward;
};

} // namespace Project2

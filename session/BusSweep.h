// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/Bus.h"
#include "model/LineCodes.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace Project2 {

// A ballast that answered the sweep, with who it says it is.
struct SweptBallast
{
    int address = 0;
    std::string deviceType; // empty when the identity could not be read
    std::string firmware;
    bool exceptionAnswer = false; // it answered the probe with an exception: still a device
};

struct SweepProgress
{
    int address = 0;       // the address being asked now
    std::size_t done = 0;  // addresses asked before it
    std::size_t total = 0; // addresses in the sweep
};

struct SweepReport
{
    std::vector<SweptBallast> found; // in the order they answered
    bool cancelled = false;
    std::string lineError; // the port closed under the sweep: it ended there
    std::size_t probes = 0;
    std::chrono::milliseconds elapsed{0};
};

// Asks every address of one open line (1-247) whether a ballast is there, at the line's settings,
// through the shared Bus: request by request under the bus lock, so the form's exchange and other
// readers go on meanwhile. Addresses found on an earlier visit are asked first, with the line's
// full wait; every other address waits only as long as an answer needs to begin, and a silence
// costs no more than that. Something heard that is not the answer asked for (a slow ballast's late
// reply to an address before, noise), before or during a probe, has the last few silent addresses
// (and this one, when it did not answer) asked again with the full wait at the end, so a slow
// ballast is not lost. Each ballast found has its identity read once.
class BusSweep
{
public:
    struct Options
    {
        LineSettings line;           // the open line's settings: they set the waits
        std::vector<int> remembered; // asked first
        int first = MinSlaveAddress; // the range swept
        int last = MaxSlaveAddress;
        // The ballast's own time to answer beyond t3.5 and a USB adapter's delay in handing
        // the answer over; behind a gateway, networkAllowance: the network's round trip and the
        // gateway's own turnaround.
        std::chrono::microseconds answerAllowance{5000};
        bool network = false; // the line is a gateway's address
        std::chrono::microseconds networkAllowance{5000};
        int fullTimeoutMs = 500; // the line's own response timeout
    };

    using ProgressHandler = std::function<void(const SweepProgress &)>;
    using FoundHandler = std::function<void(const SweptBallast &)>;

    BusSweep(Bus &bus, Options options);

    // Runs on the calling thread until every address was asked or `stop` is requested; the
    // handlers run on it too, each ballast reported as soon as it has answered.
    SweepReport run(std::stop_token stop, const ProgressHandler &progress = {},
                    const FoundHandler &found = {});

    // The order of asking: the remembered addresses in range (once each, as given), then the rest
    // rising.
    static std::vector<int> order(const std::vector<int> &remembered, int first, int last);
    // How long a probe waits for the first byte of an answer that did not come: the slave's
    // turnaround (t3.5), the answer on the wire (a line that hands it over only when complete),
    // and the allowance.
    static std::chrono::microseconds probeTimeout(const Options &options);
    // What a silent address costs: the request on the wire and the wait, which also keeps the
    // t3.5 of silence before the next request.
    static std::chrono::microseconds silentCost(const Options &options);

    // The probe: the smallest request a ballast answers (one input register).
    static constexpr std::uint16_t ProbeRegister = 30001;

private:
    enum class Heard { Answer, Nothing, SomethingElse, LineClosed, Stopped };
    Heard probe(int address, int timeoutMs, bool &exceptionAnswer, const std::stop_token &stop);
    SweptBallast identify(int address, bool exceptionAnswer, const std::stop_token &stop);

    Bus &mBus;
    Options mOptions;
};

} // namespace Project2

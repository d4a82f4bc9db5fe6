// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "agent/BallastReading.h"

#include <cstdint>
#include <string>

namespace Project2::Agent {

// A line's own figures after a poll.
struct LineStats
{
    std::string line;
    std::string port;
    bool open = false;
    std::string error;          // why the line is not open
    std::uint64_t requests = 0; // requests sent
    std::uint64_t answers = 0;  // good answers taken
    std::uint64_t faults = 0;   // ballast reads that failed
    std::uint64_t polls = 0;    // polls completed
    std::uint64_t overruns = 0; // polls that took longer than the period
    double lastPollSeconds = 0; // how long the last poll took
};

// Where a line's poller hands what it read; called on the line's own thread.
class PollSink
{
public:
    virtual ~PollSink() = default;
    virtual void ballastPolled(const BallastReading &reading) = 0;
    virtual void linePolled(const LineStats &stats) = 0;
    // A find no longer came upon it: it is polled no more.
    virtual void ballastGone(const BallastKey &key) { (void)key; }
};

} // namespace Project2::Agent

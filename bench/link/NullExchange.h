// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bench/link/ReadSamples.h"
#include "bench/support/WireTime.h"

#include <chrono>
#include <cstddef>
#include <sys/types.h>

namespace Project2::Bench {

// A master and a slave that do nothing but keep the line's timing, over a pty between two
// processes, with the wake-ups any master and the simulator have: the slave wakes for the
// request and sleeps until its reply is due, the master wakes for the reply and sleeps through
// t3.5 before its next request. No Modbus code at all. What they take above the wire-time limit
// is the platform's share of every request (scheduling, timers, the pty); what our link takes
// above that is its own.
class NullPair
{
public:
    explicit NullPair(const WireTime &line); // starts the slave in a child process
    ~NullPair();                             // and stops it
    NullPair(const NullPair &) = delete;
    NullPair &operator=(const NullPair &) = delete;

    // One 8-byte request and a reply of `replyBytes` (at most 255), with the t3.5 before the
    // request; returns its time in ms. Throws when the slave does not answer.
    double exchange(std::size_t replyBytes);

private:
    WireTime mLine;
    int mFd = -1;
    pid_t mChild = -1;
    std::chrono::steady_clock::time_point mLastActivity;
};

// Block-read-sized exchanges, alternating as our reads do.
ReadSamples measureNullExchanges(const WireTime &line, int repetitions);

} // namespace Project2::Bench

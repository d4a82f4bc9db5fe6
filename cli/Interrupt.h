// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stop_token>
#include <thread>

namespace Project2::Cli {

// Turns Ctrl-C (SIGINT) and SIGTERM into a stop request that the commands look at between two
// requests, so that no write is ever cut in half and the port is closed on the way out.
//
// Construct it first in main(), before any other thread: it blocks the signals in the calling
// thread (and so in every thread started later) and waits for them on a thread of its own that
// never touches the line.
class Interrupt
{
public:
    Interrupt();
    ~Interrupt();
    Interrupt(const Interrupt &) = delete;
    Interrupt &operator=(const Interrupt &) = delete;

    std::stop_token token() const { return mStop.get_token(); }
    bool requested() const { return mStop.stop_requested(); }

private:
    std::stop_source mStop;
    std::thread mWaiter;
};

} // namespace Project2::Cli

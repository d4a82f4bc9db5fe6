// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <csignal>
#include <stop_token>
#include <string>
#include <thread>

namespace Project2::Cli {

// Turns Ctrl-C (SIGINT), SIGTERM and a hang-up (SIGHUP: the SSH session or the terminal went
// away) into a stop request that the commands look at between two requests, so that no write
// is ever cut in half, the ballast is returned to its level and the port is closed on the way
// out. A reader that went away (EPIPE on the output) stops the command the same way; SIGPIPE
// itself is ignored, or it would end the program between a write and its read-back.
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

    // The output's reader is gone: stop as for a signal (counted as SIGPIPE).
    void outputClosed() { stopFor(SIGPIPE); }

    // What a script should see from a stopped command: 128 + the first signal that stopped it
    // (129 hang-up, 130 Ctrl-C, 141 closed output, 143 SIGTERM), as a shell reports a program
    // killed by it; 130 when nothing is recorded.
    int exitStatus() const;
    // Why the command stopped, for the last message ("hang-up (SIGHUP)"); empty for Ctrl-C,
    // which the commands' own "interrupted" says well enough.
    std::string reason() const;

private:
    void stopFor(int signal);

    std::stop_source mStop;
    std::atomic<int> mSignal{0};
    std::thread mWaiter;
};

} // namespace Project2::Cli

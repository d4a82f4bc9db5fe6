// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/Interrupt.h"

#include "cli/ExitStatus.h"

#include <csignal>
#include <pthread.h>

namespace Project2::Cli {

namespace {

// SIGUSR1 only tells the waiting thread that the program is ending.
sigset_t watchedSignals()
{
    // Receives signals on a waiting thread instead of in a handler, so reacting to one may use
    // ordinary C++ code. The constructor blocks this set and starts the thread, which passes what
    // sigwait returns to stopFor; the destructor wakes it with SIGUSR1 and joins it.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGUSR1);
    return set;
}

} // namespace

Interrupt::Interrupt()
{
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);

    const sigset_t set = watchedSignals();
    // Must come before the thread starts: it inherits this mask, and sigwait needs its signals
    // blocked.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    mWaiter = std::thread([this, set] {
        while (true) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0 || signal == SIGUSR1)
                return;
            stopFor(signal);
        }
    });
}

Interrupt::~Interrupt()
{
    pthread_kill(mWaiter.native_handle(), SIGUSR1);
    mWaiter.join();
}

void Interrupt::stopFor(int signal)
{
    int none = 0;
    // Succeeds only while mSignal is 0, so Ctrl-C followed by SIGTERM still gives 130. Stored
    // before the stop request, so whoever sees the stop finds its cause.
    mSignal.compare_exchange_strong(none, signal);
    mStop.request_stop();
}

int Interrupt::exitStatus() const
{
    const int signal = mSignal.load();
    return signal != 0 ? 128 + signal : ExitInterrupted;
}

std::string Interrupt::reason() const
{
    switch (mSignal.load()) {
    case SIGHUP:
        return "hang-up (SIGHUP)";
    case SIGTERM:
        return "terminated (SIGTERM)";
    case SIGPIPE:
        return "the standard output was closed";
    default:
        return {};
    }
}

} // namespace Project2::Cli

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/Interrupt.h"

#include <csignal>
#include <pthread.h>

namespace Project2::Cli {

namespace {

// SIGUSR1 only tells the waiting thread that the program is ending.
sigset_t watchedSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGUSR1);
    return set;
}

} // namespace

Interrupt::Interrupt()
{
    const sigset_t set = watchedSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    mWaiter = std::thread([this, set] {
        while (true) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0 || signal == SIGUSR1)
                return;
            mStop.request_stop();
        }
    });
}

Interrupt::~Interrupt()
{
    pthread_kill(mWaiter.native_handle(), SIGUSR1);
    mWaiter.join();
}

} // namespace Project2::Cli

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/PreciseTimers.h"

#include <sys/prctl.h>

namespace Project2 {

namespace {

constexpr unsigned long TimerSlackNs = 1000;

} // namespace

void usePreciseTimersOnThisThread() noexcept
{
    thread_local const bool done = [] {
        // Failure only leaves the default slack: the frames stay correct, only a little slower.
        (void)::prctl(PR_SET_TIMERSLACK, TimerSlackNs, 0, 0, 0);
        return true;
    }();
    (void)done;
}

} // namespace Project2

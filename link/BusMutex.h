// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace Project2 {

// The serial line's bus lock: a timed, non-recursive mutex whose waits can also be ended by a
// stop request.
//
// Built on a mutex and a condition variable rather than std::timed_mutex: the timed wait of the
// latter goes through a call that ThreadSanitizer does not see, so every bounded wait of the
// window would look like an unlock of a mutex nobody held. Usable with std::unique_lock.
class BusMutex
{
public:
    BusMutex() = default;
    BusMutex(const BusMutex &) = delete;
    BusMutex &operator=(const BusMutex &) = delete;

    void lock();
    bool try_lock();
    void unlock();

    // Waits at most `timeout`; true when taken.
    template <typename Rep, typename Period>
    bool try_lock_for(const std::chrono::duration<Rep, Period> &timeout)
    {
        std::unique_lock guard(mGuard);
        if (!mFree.wait_for(guard, timeout, [this] { return !mHeld; }))
            return false;
        mHeld = true;
        return true;
    }

    // Waits until taken or until stop is requested; false (not taken) in the latter case.
    bool lock(std::stop_token stop);

private:
    std::mutex mGuard;
    std::condition_variable_any mFree;
    bool mHeld = false;
};

} // namespace Project2

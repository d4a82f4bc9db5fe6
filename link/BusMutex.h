// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stop_token>
#include <vector>

namespace Project2 {

// The serial line's bus lock: a timed, non-recursive mutex whose waits can also be ended by a
// stop request, and which is taken in the order it was asked for.
//
// First come, first served, because several users share one line request by request: a sweep
// or a poller that lets go and asks again at once would otherwise win every time over the
// form's exchange thread, which the wake-up reaches later, and the form's passes would stop for
// as long as the sweep runs.
//
// Built on a mutex and a condition variable rather than std::timed_mutex: the timed wait of the
// latter goes through a call that ThreadSanitizer does not see, so every bounded wait for the
// line would look like an unlock of a mutex nobody held. Usable with std::unique_lock.
class BusMutex
{
public:
    BusMutex() = default;
    BusMutex(const BusMutex &) = delete;
    BusMutex &operator=(const BusMutex &) = delete;

    void lock();
    bool try_lock(); // only when free and nobody waits for it
    void unlock();

    // Waits at most `timeout`; true when taken.
    template <typename Rep, typename Period>
    bool try_lock_for(const std::chrono::duration<Rep, Period> &timeout)
    {
        std::unique_lock guard(mGuard);
        const Ticket ticket = queue(mWaiting);
        if (!mFree.wait_for(guard, timeout, [&] { return ourTurn(ticket); }))
            return leave(mWaiting, ticket);
        return take(mWaiting);
    }

    // Waits until taken or until stop is requested; false (not taken) in the latter case.
    bool lock(std::stop_token stop);

    // For a user who must not come between the requests of a sequence (a reader of another
    // ballast beside the form's exchange pass): taken only when it is free, nobody waits for it
    // with lock() and no sequence is under way; among such users first come, first served.
    // False (not taken) when stopped first.
    bool lockWhenIdle(std::stop_token stop);
    // As lock(stop), once the lockWhenIdle() users have held it for `owed` in all since the
    // call, or as soon as none of them asks for it any more (none waits, none holds it, none
    // asks again within IdleGrace): the requests of a pass that fails (its ballast silent) let
    // the others have the line between them. False (not taken) when stopped first.
    bool lockAfterIdleWaiters(std::stop_token stop, std::chrono::steady_clock::duration owed);
    // How long one who just let go may take to ask again and still count as asking.
    static constexpr std::chrono::milliseconds IdleGrace{20};
    // A sequence of requests is under way (the form's exchange pass): lockWhenIdle() waits for
    // its end, lock() does not. Counted, so sequences may overlap.
    void reserve();
    void unreserve();

    // How many wait for it now, either way.
    std::size_t waiting() const;

private:
    using Ticket = std::uint64_t;

    // All with mGuard held.
    Ticket queue(std::deque<Ticket> &line);
    bool ourTurn(Ticket ticket) const { return !mHeld && mWaiting.front() == ticket; }
    bool ourIdleTurn(Ticket ticket) const
    {
        return !mHeld && mWaiting.empty() && mSequences == 0 && mIdleWaiting.front() == ticket &&
               !courtesyPaid();
    }
    bool take(std::deque<Ticket> &line);
    bool leave(std::deque<Ticket> &line, Ticket ticket); // a wait that gave up; always false

    mutable std::mutex mGuard;
    std::condition_variable_any mFree;
    bool mHeld = false;
    Ticket mNextTicket = 0;
    std::deque<Ticket> mWaiting;     // lock() and its kin, oldest first
    std::deque<Ticket> mIdleWaiting; // lockWhenIdle(), oldest first
    int mSequences = 0;
    // The time lockWhenIdle() users held it, in all; whether one holds it now, since when.
    std::chrono::steady_clock::duration mIdleServed{};
    bool mHeldByIdle = false;
    std::chrono::steady_clock::time_point mTakenAt{};
    // Of each lockAfterIdleWaiters() not yet queued: the time served it waits for.
    std::vector<std::chrono::steady_clock::duration> mCourtesyTargets;
    // One of them has had its due: it goes next.
    bool courtesyPaid() const;
};

} // namespace Project2

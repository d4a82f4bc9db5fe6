// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/BusMutex.h"

#include <algorithm>

namespace Project2 {

// Hands the lock over by ticket: waiters queue, sleep on one condition variable and take the lock
// when their ticket is in front and their queue's condition holds. Ordinary waiters go before idle
// ones, which also wait for sequences to end. A courteous waiter first lets idle users hold the
// lock for a given time, then joins the ordinary queue. mGuard protects this bookkeeping and is
// not kept while the lock itself is held.
void BusMutex::lock()
{
    std::unique_lock guard(mGuard);
    const Ticket ticket = queue(mWaiting);
    mFree.wait(guard, [&] { return ourTurn(ticket); });
    take(mWaiting);
}

bool BusMutex::try_lock()
{
    std::lock_guard guard(mGuard);
    // Refused with a queue present even when free, since taking it would pass over those already
    // waiting.
    if (mHeld || !mWaiting.empty())
        return false;
    mHeld = true;
    return true;
}

bool BusMutex::lock(std::stop_token stop)
{
    std::unique_lock guard(mGuard);
    const Ticket ticket = queue(mWaiting);
    // The wait returns the predicate's value, so a turn that has come when stop arrives is still
    // taken.
    if (!mFree.wait(guard, stop, [&] { return ourTurn(ticket); }))
        return leave(mWaiting, ticket);
    return take(mWaiting);
}

bool BusMutex::lockWhenIdle(std::stop_token stop)
{
    std::unique_lock guard(mGuard);
    const Ticket ticket = queue(mIdleWaiting);
    if (!mCourtesyTargets.empty())
        mFree.notify_all(); // a courteous waiter looks out for those who ask
    if (!mFree.wait(guard, stop, [&] { return ourIdleTurn(ticket); }))
        return leave(mIdleWaiting, ticket);
    take(mIdleWaiting);
    mHeldByIdle = true;
    mTakenAt = std::chrono::steady_clock::now();
    return true;
}

bool BusMutex::lockAfterIdleWaiters(std::stop_token stop, std::chrono::steady_clock::duration owed)
{
    std::unique_lock guard(mGuard);
    // A point on the running total: with 300 ms served so far and 100 ms owed, the target is 400
    // ms.
    const auto target = mIdleServed + owed;
    const auto asking = [&] { return !mIdleWaiting.empty() || mHeldByIdle; };
    mCourtesyTargets.push_back(target);
    while (mIdleServed < target && !stop.stop_requested()) {
        if (!asking()) {
            // Nobody asks for a whole IdleGrace, so the courtesy ends here even if the time owed
            // was not used up.
            if (!mFree.wait_for(guard, stop, IdleGrace, asking))
                break;
            continue;
        }
        mFree.wait(guard, stop, [&] { return mIdleServed >= target || !asking(); });
    }
    mCourtesyTargets.erase(std::find(mCourtesyTargets.begin(), mCourtesyTargets.end(), target));
    if (stop.stop_requested()) {
        mFree.notify_all(); // the idle waiters it held back
        return false;
    }
    // mGuard stays held from the erase above to this ticket, so no idle waiter can slip in
    // between.
    const Ticket ticket = queue(mWaiting);
    if (!mFree.wait(guard, stop, [&] { return ourTurn(ticket); }))
        return leave(mWaiting, ticket);
    return take(mWaiting);
}

void BusMutex::unlock()
{
    {
        std::lock_guard guard(mGuard);
        mHeld = false;
        if (mHeldByIdle) {
            // Time is added only on release, so one long idle hold may overshoot a target.
            mIdleServed += std::chrono::steady_clock::now() - mTakenAt;
            mHeldByIdle = false;
        }
    }
    // All, not one: only the first in a queue may take it, and it may not be the one a single
    // wake-up would reach.
    mFree.notify_all();
}

void BusMutex::reserve()
{
    std::lock_guard guard(mGuard);
    ++mSequences;
}

void BusMutex::unreserve()
{
    {
        std::lock_guard guard(mGuard);
        --mSequences;
    }
    mFree.notify_all();
}

std::size_t BusMutex::waiting() const
{
    std::lock_guard guard(mGuard);
    return mWaiting.size() + mIdleWaiting.size() + mCourtesyTargets.size();
}

bool BusMutex::courtesyPaid() const
{
    return std::any_of(mCourtesyTargets.begin(), mCourtesyTargets.end(),
                       [this](auto target) { return mIdleServed >= target; });
}

BusMutex::Ticket BusMutex::queue(std::deque<Ticket> &line)
{
    const Ticket ticket = mNextTicket++;
    line.push_back(ticket);
    return ticket;
}

bool BusMutex::take(std::deque<Ticket> &line)
{
    line.pop_front();
    mHeld = true;
    return true;
}

bool BusMutex::leave(std::deque<Ticket> &line, Ticket ticket)
{
    std::erase(line, ticket);
    // Whoever waited behind, in either queue, may now be first with the lock free.
    mFree.notify_all();
    return false;
}

} // namespace Project2

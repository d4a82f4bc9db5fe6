// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/BusMutex.h"

#include <algorithm>

namespace Project2 {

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
    if (mHeld || !mWaiting.empty())
        return false;
    mHeld = true;
    return true;
}

bool BusMutex::lock(std::stop_token stop)
{
    std::unique_lock guard(mGuard);
    const Ticket ticket = queue(mWaiting);
    if (!mFree.wait(guard, stop, [&] { return ourTurn(ticket); }))
        return leave(mWaiting, ticket);
    return take(mWaiting);
}

bool BusMutex::lockWhenIdle(std::stop_token stop)
{
    std::unique_lock guard(mGuard);
    const Ticket ticket = queue(mIdleWaiting);
    if (!mFree.wait(guard, stop, [&] { return ourIdleTurn(ticket); }))
        return leave(mIdleWaiting, ticket);
    return take(mIdleWaiting);
}

bool BusMutex::lockAfterIdleWaiters(std::stop_token stop)
{
    std::unique_lock guard(mGuard);
    if (!mIdleWaiting.empty()) {
        const Ticket last = mIdleWaiting.back();
        // Those who ask after this call wait behind it.
        mIdleBounds.push_back(last);
        const bool served = mFree.wait(
            guard, stop, [&] { return mIdleWaiting.empty() || mIdleWaiting.front() > last; });
        mIdleBounds.erase(std::find(mIdleBounds.begin(), mIdleBounds.end(), last));
        if (!served) {
            mFree.notify_all();
            return false;
        }
    }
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
    return mWaiting.size() + mIdleWaiting.size() + mIdleBounds.size();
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

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/BusMutex.h"

#include <algorithm>

namespace Project2 {

void BusMutex::lock()
{
    std::unique_lock guard(mGuard);
    const Ticket ticket = queue();
    mFree.wait(guard, [&] { return ourTurn(ticket); });
    take();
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
    const Ticket ticket = queue();
    if (!mFree.wait(guard, stop, [&] { return ourTurn(ticket); }))
        return leave(ticket);
    return take();
}

void BusMutex::unlock()
{
    {
        std::lock_guard guard(mGuard);
        mHeld = false;
    }
    // All, not one: only the first in the queue may take it, and it may not be the one a
    // single wake-up would reach.
    mFree.notify_all();
}

std::size_t BusMutex::waiting() const
{
    std::lock_guard guard(mGuard);
    return mWaiting.size();
}

BusMutex::Ticket BusMutex::queue()
{
    const Ticket ticket = mNextTicket++;
    mWaiting.push_back(ticket);
    return ticket;
}

bool BusMutex::take()
{
    mWaiting.pop_front();
    mHeld = true;
    return true;
}

bool BusMutex::leave(Ticket ticket)
{
    const bool wasFirst = mWaiting.front() == ticket;
    std::erase(mWaiting, ticket);
    // The next in the queue may now be first with the lock free.
    if (wasFirst)
        mFree.notify_all();
    return false;
}

} // namespace Project2

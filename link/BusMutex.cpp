// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/BusMutex.h"

namespace Project2 {

void BusMutex::lock()
{
    std::unique_lock guard(mGuard);
    mFree.wait(guard, [this] { return !mHeld; });
    mHeld = true;
}

bool BusMutex::try_lock()
{
    std::lock_guard guard(mGuard);
    if (mHeld)
        return false;
    mHeld = true;
    return true;
}

bool BusMutex::lock(std::stop_token stop)
{
    std::unique_lock guard(mGuard);
    if (!mFree.wait(guard, stop, [this] { return !mHeld; }))
        return false;
    mHeld = true;
    return true;
}

void BusMutex::unlock()
{
    {
        std::lock_guard guard(mGuard);
        mHeld = false;
    }
    // All, not one: a waiter that is being stopped would swallow a single wake-up.
    mFree.notify_all();
}

} // namespace Project2

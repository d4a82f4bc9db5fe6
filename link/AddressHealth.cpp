// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/AddressHealth.h"

#include <algorithm>

namespace Project2 {

bool AddressHealth::dueThisRound(Clock::time_point now)
{
    // The interval runs from the last failure, not from the last skipped round; once it is up, the
    // rounds still to skip are dropped.
    if (mSkipLeft > 0 && mLastAsked && now - *mLastAsked < MaxInterval) {
        --mSkipLeft;
        return false;
    }
    mSkipLeft = 0;
    return true;
}

void AddressHealth::answered(std::chrono::system_clock::time_point at)
{
    mFailuresInRow = 0;
    mBackoff = 0;
    mSkipLeft = 0;
    mLastAsked.reset();
    mLastAnswered = at;
}

void AddressHealth::failed(Clock::time_point now)
{
    mLastAsked = now;
    ++mFailuresInRow;
    if (mFailuresInRow < 2)
        return;
    // At the third failure in a row mBackoff goes from 1 to 2, so two rounds are skipped.
    mBackoff = mBackoff == 0 ? 1 : std::min(MaxRoundsSkipped, mBackoff * 2);
    mSkipLeft = mBackoff;
}

} // namespace Project2

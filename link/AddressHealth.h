// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <optional>

namespace Project2 {

// Whether one address on a shared line answers, and so whether the next round asks it. Every
// user that reads many ballasts round after round (the overview's poller, the agent, a gateway)
// keeps one per address, so that a silent address costs the line almost nothing: one miss is
// forgiven and asked again at the next round; after the second in a row it is asked again after
// 1, 2, 4 ... rounds, and at least once a minute however long the rounds are; the first answer
// makes it due every round again. It is only the bookkeeping: the caller sends the requests, and
// guards it when another thread copies it.
class AddressHealth
{
public:
    using Clock = std::chrono::steady_clock;
    // The longest a silent address waits between two requests, whatever the rounds.
    static constexpr std::chrono::seconds MaxInterval{60};
    // The back-off doubles up to this many rounds skipped (the interval caps it well before
    // on any line with short rounds).
    static constexpr int MaxRoundsSkipped = 1 << 12;

    // Whether this round asks the address; a round that does not ask counts towards its back-off.
    bool dueThisRound(Clock::time_point now = Clock::now());
    // What its request came to.
    void answered(std::chrono::system_clock::time_point at = std::chrono::system_clock::now());
    void failed(Clock::time_point now = Clock::now());

    // It did not answer the last time it was asked (its state published as down).
    bool down() const { return mFailuresInRow > 0; }
    // Silent twice or more in a row: it is asked ever less often.
    bool backingOff() const { return mFailuresInRow >= 2; }
    int failuresInRow() const { return mFailuresInRow; }
    // Rounds it will still let go by before it is asked again (unless the interval runs out).
    int roundsToSkip() const { return mSkipLeft; }
    // When it last answered; empty when it never has.
    std::optional<std::chrono::system_clock::time_point> lastAnswered() const
    {
        return mLastAnswered;
    }

private:
    int mFailuresInRow = 0;
    int mBackoff = 0;  // rounds skipped after the latest failure
    int mSkipLeft = 0; // of those, still to come
    std::optional<Clock::time_point> mLastAsked;
    std::optional<std::chrono::system_clock::time_point> mLastAnswered;
};

} // namespace Project2

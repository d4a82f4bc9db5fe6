// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A silent address's back-off: which rounds ask it while it stays silent, the minute that caps
// the wait however long the rounds are, and its first answer making it due every round again.
#include "link/AddressHealth.h"

#include <gtest/gtest.h>

#include <vector>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using Clock = AddressHealth::Clock;

// The rounds (0-based) in which a silent address is asked, over `rounds` rounds of `length`.
std::vector<int> askedRounds(int rounds, Clock::duration length)
{
    AddressHealth health;
    std::vector<int> asked;
    Clock::time_point now{};
    for (int r = 0; r < rounds; ++r, now += length)
        if (health.dueThisRound(now)) {
            asked.push_back(r);
            health.failed(now);
        }
    return asked;
}

TEST(AddressHealth, ASilentAddressIsAskedAfterOneTwoFourRoundsAndAtLeastOnceAMinute)
{
    // One miss is forgiven (asked again next round); then 1, 2, 4, 8, 16 rounds go by unasked.
    EXPECT_EQ(askedRounds(64, 100ms), (std::vector<int>{0, 1, 3, 6, 11, 20, 37}));
    // With rounds of 10 s the doubling would wait 160 s: a minute is the longest.
    const std::vector<int> slow = askedRounds(40, 10s);
    for (std::size_t i = 1; i < slow.size(); ++i)
        EXPECT_LE((slow[i] - slow[i - 1]) * 10, 60)
            << "between rounds " << slow[i - 1] << " and " << slow[i];
    EXPECT_EQ(slow.back() - slow[slow.size() - 2], 6);
}

TEST(AddressHealth, ItsStateIsDownWithTheTimeItLastAnsweredAndItsFirstAnswerEndsTheBackOff)
{
    AddressHealth health;
    EXPECT_FALSE(health.down());
    EXPECT_FALSE(health.lastAnswered());
    const auto heard = std::chrono::system_clock::now();
    health.answered(heard);
    Clock::time_point now{};
    for (int miss = 0; miss < 5; ++miss)
        health.failed(now);
    EXPECT_TRUE(health.down());
    EXPECT_TRUE(health.backingOff());
    EXPECT_EQ(health.failuresInRow(), 5);
    EXPECT_EQ(health.lastAnswered(), heard);
    EXPECT_GT(health.roundsToSkip(), 0);
    EXPECT_FALSE(health.dueThisRound(now));

    health.answered(heard + 1s);
    EXPECT_FALSE(health.down());
    EXPECT_EQ(health.lastAnswered(), heard + 1s);
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(health.dueThisRound(now)) << "every round again, at once";
    health.failed(now);
    EXPECT_TRUE(health.down());
    EXPECT_FALSE(health.backingOff()) << "a single miss after answering is asked next round";
    EXPECT_TRUE(health.dueThisRound(now));
}

} // namespace
} // namespace Project2::Test

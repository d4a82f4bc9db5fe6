// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/AddressHealth.h"
#include "link/BallastSnapshot.h"
#include "link/Bus.h"
#include "model/RegisterMap.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace Project2 {

// One ballast as the round-robin last saw it.
struct PolledBallast
{
    // Identity (read once) and the compact block's registers in the input image; the values
    // stay those of the last good read while the ballast does not answer.
    BallastSnapshot snapshot;
    std::optional<std::chrono::system_clock::time_point> lastGood;
    bool lost = false; // no answer on two turns in a row
    int failuresInRow = 0;
    RequestOutcome lastOutcome; // of its latest turn
    std::uint64_t goodReads = 0;
};

// Reads many ballasts on one shared line in turn, one compact block each (the measurements, the
// state, the flags and the hours), through the Bus's requests with their own addresses, so the
// form's exchange goes on in between. A ballast that does not answer costs one wait and is asked
// again on the next round; after a second silence it is lost and asked ever less often, as its
// AddressHealth says (after 1, 2, 4 ... rounds, at least once a minute), so it never holds up the
// others; its first answer brings it back to every round. The identity is read once, at the first
// answer.
//
// Threads: rounds run on whichever thread calls round() or run(); ballasts() may be called from
// any thread and returns a copy.
class BusPoller
{
public:
    // 30001-30015: mains voltage, power, temperature, flags, captured flags, state, the hours
    // and minutes of the ballast and of the lamp, starts, time before start, lamp current.
    static constexpr RegisterMap::Range CompactBlock{0, 15};

    struct Options
    {
        int timeoutMs = 500; // the line's response timeout: a slow ballast is not lost
        std::chrono::milliseconds roundPeriod{0}; // run(): a round starts at most this often
    };

    BusPoller(Bus &bus, const std::vector<int> &addresses, Options options);
    BusPoller(Bus &bus, const std::vector<int> &addresses)
        : BusPoller(bus, addresses, Options{})
    {}

    // Asks each ballast due this round once; returns how many requests went out.
    std::size_t round(std::stop_token stop = {});
    // Rounds until stopped; `afterRound` (may be empty) runs on this thread after each.
    void run(std::stop_token stop, const std::function<void()> &afterRound = {});

    std::vector<PolledBallast> ballasts() const;
    std::uint64_t rounds() const;

    // Called after each ballast's turn, on the rounds' thread, with the ballast as the turn left
    // it (a recorder of every ballast). Set before the first round.
    using TurnObserver = std::function<void(const PolledBallast &)>;
    void setTurnObserver(TurnObserver observer) { mAfterTurn = std::move(observer); }

private:
    struct Entry
    {
        PolledBallast ballast;
        AddressHealth health;
    };

    void turn(Entry &entry, const std::stop_token &stop);
    PolledBallast ballast(const Entry &entry) const;

    Bus &mBus;
    Options mOptions;
    mutable std::mutex mLock; // guards what ballasts() copies
    std::vector<Entry> mEntries;
    std::uint64_t mRounds = 0;
    TurnObserver mAfterTurn;
};

} // namespace Project2

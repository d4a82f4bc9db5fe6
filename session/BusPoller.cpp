// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/BusPoller.h"

#include "link/BallastReader.h"

#include <condition_variable>
#include <thread>

namespace Project2 {

// Keeps a table with one entry per address and refreshes it round by round over the shared bus. A
// round asks the entries whose health says they are due, and each turn does its requests first and
// then stores the result under the lock. Readers on other threads get copies made under that same
// lock. The set of entries is fixed here, so the rounds can walk it unlocked; the entries are
// changed just by the thread that runs the rounds, so two threads must not run rounds at once.
BusPoller::BusPoller(Bus &bus, const std::vector<int> &addresses, Options options)
    : mBus(bus)
    , mOptions(options)
{
    for (const int address : addresses) {
        Entry e;
        e.ballast.snapshot.slave = address;
        mEntries.push_back(std::move(e));
    }
}

// The line's requests go out without the lock: only what ballasts() copies is guarded.
void BusPoller::turn(Entry &entry, const std::stop_token &stop)
{
    BallastReader reader(mBus, entry.ballast.snapshot.slave);
    ModbusClient::RequestBounds bounds;
    bounds.timeoutMs = mOptions.timeoutMs;
    reader.setReadBounds(bounds);
    std::vector<std::uint16_t> values;
    RequestOutcome outcome = reader.readRegisters(
        static_cast<std::uint16_t>(RegisterMap::FirstInputRegister + CompactBlock.start),
        CompactBlock.count, values, stop);
    // A stopped request says nothing about the ballast, so it counts neither as an answer nor as a
    // failure.
    if (outcome.result == RequestOutcome::Result::Stopped)
        return;
    BallastSnapshot identity;
    const bool needIdentity = outcome.done() && !entry.ballast.snapshot.identityRead;
    // Read into a local, since the lock is not held yet. If this read fails, identityRead stays
    // false and the next good turn tries again.
    if (needIdentity)
        identity.identityRead =
            reader.readIdentity(identity.deviceName, identity.softVersion, stop).done();

    const std::lock_guard lock(mLock);
    PolledBallast &b = entry.ballast;
    b.lastOutcome = outcome;
    if (outcome.done()) {
        for (std::size_t i = 0; i < values.size(); ++i)
            b.snapshot.input[CompactBlock.start + i] = values[i];
        b.snapshot.readAt = std::chrono::system_clock::now();
        b.lastGood = b.snapshot.readAt;
        entry.health.answered(b.snapshot.readAt);
        b.lost = false;
        b.failuresInRow = 0;
        ++b.goodReads;
        if (identity.identityRead) {
            b.snapshot.deviceName = identity.deviceName;
            b.snapshot.softVersion = identity.softVersion;
            b.snapshot.identityRead = true;
        }
        return;
    }
    // The snapshot is left alone here, so the last good values and their time remain.
    entry.health.failed();
    b.failuresInRow = entry.health.failuresInRow();
    b.lost = entry.health.backingOff();
}

std::size_t BusPoller::round(std::stop_token stop)
{
    std::size_t asked = 0;
    for (Entry &entry : mEntries) {
        if (stop.stop_requested())
            break;
        if (!entry.health.dueThisRound())
            continue;
        turn(entry, stop);
        ++asked;
        // The observer gets a copy with the lock released, so it may call ballasts() itself. It is
        // told of failed turns too.
        if (mAfterTurn && !stop.stop_requested())
            mAfterTurn(ballast(entry));
    }
    const std::lock_guard lock(mLock);
    ++mRounds;
    return asked;
}

void BusPoller::run(std::stop_token stop, const std::function<void()> &afterRound)
{
    std::mutex m;
    std::condition_variable_any wake;
    while (!stop.stop_requested()) {
        // Taken before the round, so the period runs from start to start: with 1000 ms and a round
        // of 300 ms the wait is 700 ms, and a longer round is followed by the next at once.
        const auto next = std::chrono::steady_clock::now() + mOptions.roundPeriod;
        round(stop);
        if (afterRound)
            afterRound();
        std::unique_lock lock(m);
        // The predicate is constantly false, so just the time or a stop request ends the wait.
        wake.wait_until(lock, stop, next, [] { return false; });
    }
}

PolledBallast BusPoller::ballast(const Entry &entry) const
{
    const std::lock_guard lock(mLock);
    return entry.ballast;
}

std::vector<PolledBallast> BusPoller::ballasts() const
{
    const std::lock_guard lock(mLock);
    std::vector<PolledBallast> out;
    out.reserve(mEntries.size());
    for (const Entry &e : mEntries)
        out.push_back(e.ballast);
    return out;
}

std::uint64_t BusPoller::rounds() const
{
    const std::lock_guard lock(mLock);
    return mRounds;
}

} // namespace Project2

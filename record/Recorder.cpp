// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/Recorder.h"

#include <chrono>

namespace Project2::Record {

namespace {

// The wall clock at the first call, carried on by the monotonic clock.
Recorder::Clock systemClock()
{
    using namespace std::chrono;
    // Keeps samples, events and sessions in memory for several threads, with one mutex held for
    // each change and each look. Appends, events and session starts and ends raise the revision,
    // which tells readers to look again. Sessions point into the data by running sequence numbers,
    // which stay valid when old entries are dropped.
    const auto wallStart = system_clock::now();
    const auto monoStart = steady_clock::now();
    return [wallStart, monoStart] {
        const auto wall = system_clock::now();
        const auto mono = steady_clock::now();
        // If the clock reads 10 000 000 at the start and is set back by an hour, then 5 000 ms
        // later timeMs is 10 005 000 while wallMs is 6 405 000.
        return Stamp{
            duration_cast<milliseconds>((wallStart + (mono - monoStart)).time_since_epoch())
                .count(),
            duration_cast<milliseconds>(wall.time_since_epoch()).count()};
    };
}

} // namespace

// An event capacity of 0 becomes 1, as addEvent would otherwise pop from an empty deque.
Recorder::Recorder(std::size_t capacity, std::size_t eventCapacity, Clock clock)
    : mClock(clock ? std::move(clock) : systemClock())
    , mEventCapacity(eventCapacity == 0 ? 1 : eventCapacity)
    , mRing(capacity)
{}

Stamp Recorder::now() const
{
    return mClock();
}

void Recorder::append(const Sample &sample)
{
    std::lock_guard lock(mLock);
    mRing.append(sample);
    ++mRevision;
}

void Recorder::addEvent(Event event)
{
    std::lock_guard lock(mLock);
    // With room for 3, a fourth event drops number 0: firstSequence becomes 1 and totalAdded() 4.
    if (mEvents.events.size() == mEventCapacity) {
        mEvents.events.pop_front();
        ++mEvents.firstSequence;
    }
    mEvents.events.push_back(std::move(event));
    ++mRevision;
}

void Recorder::addEvent(EventKind kind, std::uint16_t code, std::optional<std::int32_t> oldValue,
                        std::optional<std::int32_t> newValue, std::string text)
{
    // The time is taken before the other overload locks the mutex.
    const Stamp at = now();
    addEvent(Event{at.timeMs, at.wallMs, kind, code, oldValue, newValue, std::move(text)});
}

void Recorder::beginSession(SessionInfo info)
{
    std::lock_guard lock(mLock);
    // A session that was never ended is closed here, so only the last one can be open.
    if (!mSessions.empty())
        mSessions.back().ended = true;
    mSessions.push_back({std::move(info), mRing.totalAppended(), mEvents.totalAdded(), false});
    ++mRevision;
}

void Recorder::setSessionIdentity(std::string device, std::string firmware)
{
    std::lock_guard lock(mLock);
    if (mSessions.empty())
        return;
    mSessions.back().info.device = std::move(device);
    mSessions.back().info.firmware = std::move(firmware);
}

void Recorder::endSession()
{
    std::lock_guard lock(mLock);
    if (!mSessions.empty())
        mSessions.back().ended = true;
    ++mRevision;
}

bool Recorder::inSession() const
{
    std::lock_guard lock(mLock);
    return !mSessions.empty() && !mSessions.back().ended;
}

void Recorder::clear()
{
    std::lock_guard lock(mLock);
    mRing.clear();
    mEvents = {};
    mSessions.clear();
    // The revision goes on counting, so readers notice that the data has gone.
    ++mRevision;
}

std::uint64_t Recorder::revision() const
{
    std::lock_guard lock(mLock);
    return mRevision;
}

} // namespace Project2::Record

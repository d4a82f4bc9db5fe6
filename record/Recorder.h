// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Event.h"
#include "record/SampleRing.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Project2::Record {

// What a recording says about where it came from.
struct SessionInfo
{
    std::string tool; // "vexo-control 0.1.0"
    std::string port; // device path
    int baudrate = 0;
    char parity = 'N'; // N, E or O
    int stopBits = 1;
    int address = 0;      // slave address
    std::string device;   // the ballast's type name, once read
    std::string firmware; // its firmware version text, once read
    std::string name;     // what the engineer calls it on the site, when a name was given
    std::int64_t startWallMs = 0;
    std::int64_t startTimeMs = 0;
};

// A moment on both of the recorder's clocks (see Sample).
struct Stamp
{
    std::int64_t timeMs = 0;
    std::int64_t wallMs = 0;
};

// The tool's memory of the ballast: the sample ring, the event log and the sessions (one from
// each connect to its disconnect). The exchange thread appends; the window, the autosave and
// the file writer read. One mutex guards everything; appending holds it for a copy of one row,
// a reader for as long as its look takes (a chart's redraw of a few milliseconds at most).
//
//     recorder.read([&](const SampleRing &ring, const EventLog &events,
//                       const std::vector<Session> &sessions) { ... });
class Recorder
{
public:
    // At least 8 hours whatever the line's speed: a pass takes at least the exchange loop's
    // 100 ms pause, so 8 h are at most 288 000 passes.
    static constexpr std::size_t DefaultCapacity = 288'000;
    static constexpr std::size_t DefaultEventCapacity = 100'000;

    using Clock = std::function<Stamp()>;

    struct Session
    {
        SessionInfo info;
        std::uint64_t firstSample = 0; // sequence number of its first sample
        std::uint64_t firstEvent = 0;  // … and of its first event
        bool ended = false;
    };

    // The event log: the last events, oldest first, with the sequence number of the first one.
    struct EventLog
    {
        std::deque<Event> events;
        std::uint64_t firstSequence = 0;
        std::uint64_t totalAdded() const { return firstSequence + events.size(); }
    };

    explicit Recorder(std::size_t capacity = DefaultCapacity,
                      std::size_t eventCapacity = DefaultEventCapacity, Clock clock = {});

    // The current moment on the recorder's clocks.
    Stamp now() const;

    void append(const Sample &sample);
    void addEvent(Event event);
    // An event of this moment.
    void addEvent(EventKind kind, std::uint16_t code = 0, std::optional<std::int32_t> oldValue = {},
                  std::optional<std::int32_t> newValue = {}, std::string text = {});

    void beginSession(SessionInfo info);
    // The identity texts come with the first good pass of a session.
    void setSessionIdentity(std::string device, std::string firmware);
    void endSession();
    bool inSession() const;

    // Everything gone: a replay starts from nothing.
    void clear();

    template <typename Look> decltype(auto) read(Look &&look) const
    {
        std::lock_guard lock(mLock);
        return look(mRing, mEvents, mSessions);
    }

    // Changes with every append and event: a chart redraws only when it moved.
    std::uint64_t revision() const;

private:
    Clock mClock;
    const std::size_t mEventCapacity;
    mutable std::mutex mLock;
    SampleRing mRing;
    EventLog mEvents;
    std::vector<Session> mSessions;
    std::uint64_t mRevision = 0;
};

} // namespace Project2::Record

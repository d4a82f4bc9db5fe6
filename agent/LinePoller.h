// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "agent/AgentConfig.h"
#include "agent/FoundBallasts.h"
#include "agent/PollSink.h"
#include "agent/ReadOnlyLine.h"
#include "link/AddressHealth.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Project2::Agent {

// One line's master: its own thread opens the line and reads each ballast in turn once a period,
// handing every reading to the sink. A poll asks each ballast once, for the input registers that
// hold what is published; its identity is read at its first answer, when it answers again after
// a silence (it may be another one), and every IdentityPeriod. A silent ballast is asked as its
// AddressHealth says, so it costs the others almost nothing. A line that cannot be opened, or
// that goes away, is tried again each period; its ballasts are down meanwhile.
//
// A line told to find its ballasts polls those it found last time (kept in the state directory)
// from its first poll, while a thread of its own looks for them at 1..247 between the polls'
// requests; what it finds is polled from then on and kept for the next start.
class LinePoller
{
public:
    static constexpr std::chrono::minutes IdentityPeriod{10};

    LinePoller(LineConfig config, std::chrono::milliseconds period, PollSink &sink,
               const std::string &stateDirectory = {});
    // Stops the threads, cutting a request in flight short.
    ~LinePoller();
    LinePoller(const LinePoller &) = delete;
    LinePoller &operator=(const LinePoller &) = delete;

private:
    struct Ballast
    {
        BallastSnapshot snapshot;
        AddressHealth health;
        bool wasUp = true; // so that the first failure is said once
        std::chrono::steady_clock::time_point identityAt{};
    };

    void run(std::stop_token stop);
    bool ensureOpen();
    void startFind();
    void find(const std::stop_token &stop);
    void takeFound();
    void setBallasts(const std::vector<int> &addresses);
    void poll(const std::stop_token &stop);
    void pollOne(Ballast &ballast, const std::stop_token &stop);
    void allDown(const std::string &why);
    void reportLine(double seconds);
    void noteDuration(std::chrono::steady_clock::duration took);

    LineConfig mConfig;
    std::chrono::milliseconds mPeriod;
    PollSink &mSink;
    FoundBallasts mFound;
    ReadOnlyLine mLine;
    std::vector<Ballast> mBallasts;
    LineStats mStats;
    std::string mLastOpenError;
    bool mOverrunning = false;

    std::mutex mFindLock; // guards what the find hands over
    std::optional<std::vector<int>> mFoundNow;
    bool mFindRunning = false;
    bool mFindDone = false; // one find has ended since the start
    std::jthread mFinder;

    std::jthread mThread; // last: started once everything it uses exists
};

} // namespace Project2::Agent

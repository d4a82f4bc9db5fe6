// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "agent/AgentConfig.h"
#include "agent/PollSink.h"
#include "agent/ReadOnlyLine.h"

#include <chrono>
#include <thread>
#include <vector>

namespace Project2::Agent {

// One line's master: its own thread opens the line, finds the ballasts if told to, and reads
// each one in turn once a period, handing every reading to the sink. A line that cannot be
// opened, or that goes away, is tried again each period; its ballasts are down meanwhile.
class LinePoller
{
public:
    LinePoller(LineConfig config, std::chrono::milliseconds period, PollSink &sink);
    // Stops the thread, cutting a request in flight short.
    ~LinePoller();
    LinePoller(const LinePoller &) = delete;
    LinePoller &operator=(const LinePoller &) = delete;

private:
    void run(std::stop_token stop);
    bool ensureOpen();
    void find(const std::stop_token &stop);
    void poll(const std::stop_token &stop);
    void allDown(const std::string &why);
    void reportLine(double seconds);

    LineConfig mConfig;
    std::chrono::milliseconds mPeriod;
    PollSink &mSink;
    ReadOnlyLine mLine;
    std::vector<BallastSnapshot> mBallasts;
    std::vector<bool> mWasUp;
    LineStats mStats;
    std::string mLastOpenError;
    std::jthread mThread; // last: started once everything it uses exists
};

} // namespace Project2::Agent

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/LinePoller.h"

#include "agent/Log.h"

#include <condition_variable>
#include <mutex>

namespace Project2::Agent {

namespace {

// Sleeps until `until` or until stop is requested.
void sleepUntil(std::chrono::steady_clock::time_point until, const std::stop_token &stop)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_until(lock, stop, until, [] { return false; });
}

} // namespace

LinePoller::LinePoller(LineConfig config, std::chrono::milliseconds period, PollSink &sink)
    : mConfig(std::move(config))
    , mPeriod(period)
    , mSink(sink)
    , mLine(mConfig)
{
    for (int address : mConfig.addresses) {
        BallastSnapshot snapshot;
        snapshot.slave = address;
        mBallasts.push_back(snapshot);
    }
    mWasUp.assign(mBallasts.size(), true); // so that the first failure is said once
    mStats.line = mConfig.name;
    mStats.port = mConfig.port;
    mThread = std::jthread([this](std::stop_token stop) { run(stop); });
}

LinePoller::~LinePoller()
{
    mThread.request_stop();
    if (mThread.joinable())
        mThread.join();
    mLine.close();
}

void LinePoller::run(std::stop_token stop)
{
    // A request in flight when the agent stops ends at once rather than at its timeout.
    std::stop_callback cancel(stop, [this] { mLine.cancel(); });
    // Polls fall on a fixed grid, so that a late wake-up does not push every later poll back; a
    // poll that overran its period is followed at once, without a burst to catch up.
    auto due = std::chrono::steady_clock::now();
    while (!stop.stop_requested()) {
        const auto start = std::chrono::steady_clock::now();
        if (ensureOpen()) {
            if (mConfig.find && mBallasts.empty())
                find(stop);
            poll(stop);
        }
        const auto end = std::chrono::steady_clock::now();
        reportLine(std::chrono::duration<double>(end - start).count());
        due += mPeriod;
        if (due < end)
            due = end;
        sleepUntil(due, stop);
    }
}

bool LinePoller::ensureOpen()
{
    if (mLine.usable())
        return true;
    const bool wasOpen = mStats.open;
    const LineOpenResult opened = mLine.open();
    const std::string &error = opened.detail;
    mStats.open = opened.opened();
    mStats.error = error;
    if (!opened) {
        if (error != mLastOpenError || wasOpen)
            Log(LogLevel::Warning, "line " + mConfig.name + ": cannot open " + mConfig.port + ": " +
                                       error + "; trying again each poll");
        mLastOpenError = error;
        allDown("the line is not open: " + error);
        return false;
    }
    Log(LogLevel::Info, "line " + mConfig.name + ": " + mConfig.port + " open");
    mLastOpenError.clear();
    return true;
}

void LinePoller::find(const std::stop_token &stop)
{
    Log(LogLevel::Info, "line " + mConfig.name + ": looking for ballasts at 1..247");
    std::string found;
    for (int address = MinSlaveAddress; address <= MaxSlaveAddress && !stop.stop_requested();
         ++address) {
        if (!mLine.probe(address, stop))
            continue;
        BallastSnapshot snapshot;
        snapshot.slave = address;
        mBallasts.push_back(snapshot);
        mWasUp.push_back(true);
        found += " " + std::to_string(address);
    }
    if (stop.stop_requested())
        return;
    if (found.empty())
        Log(LogLevel::Warning,
            "line " + mConfig.name + ": no ballast answers; looking again next poll");
    else
        Log(LogLevel::Info, "line " + mConfig.name + ": ballasts at" + found);
}

void LinePoller::poll(const std::stop_token &stop)
{
    for (std::size_t i = 0; i < mBallasts.size(); ++i) {
        BallastSnapshot &snapshot = mBallasts[i];
        if (!mLine.usable()) {
            // The port went away under the last request: the rest are not reached either.
            mStats.open = false;
            allDown("the line was lost");
            return;
        }
        const RequestOutcome outcome = mLine.read(snapshot, stop);
        if (stop.stop_requested())
            return;
        BallastReading reading = DecodeReading(mConfig.name, snapshot);
        if (!outcome.done()) {
            reading.up = false;
            reading.values = {};
            reading.failure = outcome.detail.empty() ? "no answer" : outcome.detail;
            reading.refused = outcome.result == RequestOutcome::Result::Refused;
            ++mStats.faults;
            // A ballast that comes back may be another one: its identity is read again.
            snapshot.identityRead = false;
        }
        if (reading.up != mWasUp[i])
            Log(reading.up ? LogLevel::Info : LogLevel::Warning,
                "line " + mConfig.name + ": ballast " + std::to_string(snapshot.slave) +
                    (reading.up        ? " answers"
                     : reading.refused ? " refuses to be read: " + reading.failure
                                       : " is down: " + reading.failure));
        mWasUp[i] = reading.up;
        mSink.ballastPolled(reading);
        // The line's counters move with its ballasts, not only once a poll.
        mStats.requests = mLine.requests();
        mStats.answers = mLine.answers();
        mSink.linePolled(mStats);
    }
    ++mStats.polls;
}

void LinePoller::allDown(const std::string &why)
{
    for (std::size_t i = 0; i < mBallasts.size(); ++i) {
        BallastReading reading = DecodeReading(mConfig.name, mBallasts[i]);
        reading.up = false;
        reading.values = {};
        reading.failure = why;
        mBallasts[i].identityRead = false;
        mWasUp[i] = false;
        mSink.ballastPolled(reading);
    }
}

void LinePoller::reportLine(double seconds)
{
    mStats.requests = mLine.requests();
    mStats.answers = mLine.answers();
    mStats.lastPollSeconds = seconds;
    mSink.linePolled(mStats);
}

} // namespace Project2::Agent

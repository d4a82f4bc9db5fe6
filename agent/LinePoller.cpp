// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/LinePoller.h"

#include "agent/Log.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>

namespace Project2::Agent {

namespace {

// Sleeps until `until` or until stop is requested.
void sleepUntil(std::chrono::steady_clock::time_point until, const std::stop_token &stop)
{
    // Nothing else shares this mutex or notifies the condition: they exist only because the wait
    // needs them. With a predicate that is always false, only the deadline or the stop token ends
    // the wait.
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_until(lock, stop, until, [] { return false; });
}

std::string addressList(const std::vector<int> &addresses)
{
    std::string text;
    for (int address : addresses)
        text += " " + std::to_string(address);
    return text;
}

std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

} // namespace

// The later members are initialised from mConfig, not from the parameter, which has been moved
// from by then. This relies on mConfig being declared before them.
LinePoller::LinePoller(LineConfig config, std::chrono::milliseconds period, PollSink &sink,
                       const std::string &stateDirectory)
    : mConfig(std::move(config))
    , mPeriod(period)
    , mSink(sink)
    , mFound(mConfig.find ? stateDirectory : std::string(), mConfig.name, mConfig.port)
    , mLine(mConfig)
{
    if (mConfig.find) {
        const std::vector<int> remembered = mFound.load();
        if (!remembered.empty())
            Log(LogLevel::Info, "line " + mConfig.name + ": polling the ballasts found before at" +
                                    addressList(remembered) + " while looking for them again");
        setBallasts(remembered);
    } else {
        setBallasts(mConfig.addresses);
    }
    mStats.line = mConfig.name;
    mStats.port = mConfig.port;
    // Started after mBallasts and mStats are filled, since run() uses both without a lock.
    mThread = std::jthread([this](std::stop_token stop) { run(stop); });
}

LinePoller::~LinePoller()
{
    // Both stops are requested before the line is cancelled, so a thread whose request is cut
    // short sees the stop when it returns. mThread is joined first because startFind(), running on
    // it, may still assign mFinder. The line is closed once neither thread can use it.
    mThread.request_stop();
    mFinder.request_stop();
    mLine.cancel();
    if (mThread.joinable())
        mThread.join();
    if (mFinder.joinable())
        mFinder.join();
    mLine.close();
}

void LinePoller::setBallasts(const std::vector<int> &addresses)
{
    // Every ballast starts afresh, with no identity and no health history. Used only before the
    // polling thread starts; later changes go through takeFound(), which keeps what is known.
    mBallasts.clear();
    for (int address : addresses) {
        Ballast ballast;
        ballast.snapshot.slave = address;
        mBallasts.push_back(std::move(ballast));
    }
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
            // The result of a find is taken before deciding on another one: startFind() looks at
            // whether mBallasts is empty, and would search again if addresses just found were
            // still waiting in mFoundNow.
            takeFound();
            startFind();
            poll(stop);
        }
        const auto end = std::chrono::steady_clock::now();
        // A round cut short by the stop is left out of the durations and the overruns.
        if (stop.stop_requested())
            break;
        noteDuration(end - start);
        reportLine(std::chrono::duration<double>(end - start).count());
        // With a 1 s period, a poll from 0 to 0.3 s is followed by one at 1 s. If that one lasts
        // until 2.5 s, the due time of 2 s has passed, so the next starts at 2.5 s and the grid
        // goes on from there, at 3.5 s.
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
    // Taken before mStats.open is overwritten. An error that repeats each period is logged once;
    // after a successful open mLastOpenError is empty, so the same error is logged anew.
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
        // Repeated at each failed attempt, so the sink keeps getting a down reading with the
        // current reason.
        allDown("the line is not open: " + error);
        return false;
    }
    Log(LogLevel::Info, "line " + mConfig.name + ": " + mConfig.port + " open");
    mLastOpenError.clear();
    return true;
}

// Once at the start, and again while it found nothing: the polls go on meanwhile.
void LinePoller::startFind()
{
    if (!mConfig.find)
        return;
    {
        // The flags are shared with the finder thread, so they are read under the lock. mBallasts
        // needs none, as only the polling thread touches it once running. A find that was cut
        // short leaves mFindDone false, so another starts even when remembered ballasts are being
        // polled.
        const std::lock_guard lock(mFindLock);
        if (mFindRunning || (mFindDone && !mBallasts.empty()))
            return;
        mFindRunning = true;
    }
    // The previous find has already cleared mFindRunning, so this wait is short. Assigning over a
    // joinable jthread would request its stop first, and its stop callback could then cancel the
    // line under the polls.
    if (mFinder.joinable())
        mFinder.join();
    mFinder = std::jthread([this](std::stop_token stop) {
        std::stop_callback cancel(stop, [this] { mLine.cancel(); });
        find(stop);
    });
}

void LinePoller::find(const std::stop_token &stop)
{
    Log(LogLevel::Info, "line " + mConfig.name + ": looking for ballasts at 1..247");
    std::vector<int> found;
    for (int address = MinSlaveAddress; address <= MaxSlaveAddress && !stop.stop_requested();
         ++address)
        if (mLine.probe(address, stop))
            found.push_back(address);
    // Taken only after the scan, so the polling thread is not held up while the addresses are
    // probed. mFindRunning is cleared on every way out, or no later find could start.
    const std::lock_guard lock(mFindLock);
    mFindRunning = false;
    // A find cut short, or over a line that went away under it, says nothing of the line.
    if (stop.stop_requested() || !mLine.usable())
        return;
    mFindDone = true;
    // mFoundNow stays unset here, so takeFound() leaves the ballasts now being polled as they are.
    if (found.empty()) {
        Log(LogLevel::Warning,
            "line " + mConfig.name + ": no ballast answers; looking again next poll");
        return;
    }
    Log(LogLevel::Info, "line " + mConfig.name + ": ballasts at" + addressList(found));
    mFoundNow = std::move(found);
}

// What a find came upon replaces what was remembered, at a poll's start.
void LinePoller::takeFound()
{
    std::optional<std::vector<int>> found;
    {
        const std::lock_guard lock(mFindLock);
        // The swap takes the result and empties mFoundNow in one step, so it is handled once. The
        // lock is released before the sink calls and the file write below.
        found.swap(mFoundNow);
    }
    if (!found)
        return;
    std::vector<int> before;
    for (const Ballast &ballast : mBallasts)
        before.push_back(ballast.snapshot.slave);
    // Plain comparison is enough because both lists rise: find() probes upwards and load() sorts.
    // Going from 3, 7 to 3, 9 reports 7 as gone, carries 3 over and adds 9 as new.
    if (before != *found) {
        for (const Ballast &ballast : mBallasts)
            if (std::find(found->begin(), found->end(), ballast.snapshot.slave) == found->end()) {
                // Decoded from the old snapshot so that the last reading still carries the key and
                // identity, then marked down. The sink gets this down reading before it is told
                // that the ballast is gone.
                BallastReading gone = DecodeReading(mConfig.name, ballast.snapshot);
                gone.up = false;
                gone.values = {};
                gone.failure = "no longer found on the line";
                mSink.ballastPolled(gone);
                mSink.ballastGone(gone.key);
            }
        std::vector<Ballast> kept;
        for (int address : *found) {
            const auto it = std::find_if(mBallasts.begin(), mBallasts.end(), [&](const Ballast &b) {
                return b.snapshot.slave == address;
            });
            if (it != mBallasts.end()) {
                // Moving the entry keeps its snapshot, health and wasUp, so a ballast found again
                // is not treated as new.
                kept.push_back(std::move(*it));
                continue;
            }
            Ballast ballast;
            ballast.snapshot.slave = address;
            kept.push_back(std::move(ballast));
        }
        mBallasts = std::move(kept);
    }
    std::string error;
    // Written even when the list is unchanged. A failure costs only the memory for the next start;
    // polling goes on.
    if (!mFound.save(*found, error))
        Log(LogLevel::Warning, "line " + mConfig.name +
                                   ": cannot keep the ballasts found for the next start: " + error);
}

void LinePoller::poll(const std::stop_token &stop)
{
    for (Ballast &ballast : mBallasts) {
        if (!mLine.usable()) {
            // The port went away under the last request: the rest are not reached either.
            mStats.open = false;
            // This covers every ballast, those already read in this round included.
            allDown("the line was lost");
            return;
        }
        // A ballast that is not due sends nothing to the sink, so its last reading stands.
        if (!ballast.health.dueThisRound())
            continue;
        pollOne(ballast, stop);
        if (stop.stop_requested())
            return;
        // The line's counters move with its ballasts, not only once a poll.
        mStats.requests = mLine.requests();
        mStats.answers = mLine.answers();
        mSink.linePolled(mStats);
    }
    // Reached only when the whole list was gone through; a lost line or a stop returns earlier.
    ++mStats.polls;
}

void LinePoller::pollOne(Ballast &ballast, const std::stop_token &stop)
{
    BallastSnapshot &snapshot = ballast.snapshot;
    const RequestOutcome outcome =
        mLine.readInputs(snapshot, PublishedInputs, ballast.health.down(), stop);
    // A request cancelled by the stop says nothing about the ballast, so its health and the sink
    // are left alone.
    if (stop.stop_requested())
        return;
    if (outcome.done()) {
        ballast.health.answered(snapshot.readAt);
        const auto now = std::chrono::steady_clock::now();
        // identityAt moves on even if the identity read fails, but the next answered poll tries
        // again as long as identityRead is false.
        if (!snapshot.identityRead || now - ballast.identityAt >= IdentityPeriod) {
            mLine.readIdentity(snapshot, stop);
            ballast.identityAt = now;
            if (stop.stop_requested())
                return;
        }
    } else {
        ballast.health.failed();
    }
    // Done after the identity read, so a first reading already has its type, and before
    // identityRead is cleared below, so a failed one still reports the identity known until now.
    // On failure the values decoded here are thrown away.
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
    // Only changes are logged. As wasUp starts true, a ballast that answers from its first poll
    // logs nothing.
    if (reading.up != ballast.wasUp)
        Log(reading.up ? LogLevel::Info : LogLevel::Warning,
            "line " + mConfig.name + ": ballast " + std::to_string(snapshot.slave) +
                (reading.up        ? " answers"
                 : reading.refused ? " refuses to be read: " + reading.failure
                                   : " is down: " + reading.failure));
    ballast.wasUp = reading.up;
    mSink.ballastPolled(reading);
}

// Leaves each ballast's health and the fault count alone, since the ballasts themselves were not
// asked. Clearing wasUp makes each one log its return, and clearing identityRead makes its
// identity be read again then.
void LinePoller::allDown(const std::string &why)
{
    for (Ballast &ballast : mBallasts) {
        BallastReading reading = DecodeReading(mConfig.name, ballast.snapshot);
        reading.up = false;
        reading.values = {};
        reading.failure = why;
        ballast.snapshot.identityRead = false;
        ballast.wasUp = false;
        mSink.ballastPolled(reading);
    }
}

// Said once when polls begin to overrun, again only after they kept the period meanwhile.
void LinePoller::noteDuration(std::chrono::steady_clock::duration took)
{
    // With a 1 s period, polls of 1.2, 1.3, 0.8 and 1.1 s count three overruns but log two
    // warnings, at the first and the last.
    if (took <= mPeriod) {
        mOverrunning = false;
        return;
    }
    ++mStats.overruns;
    if (mOverrunning)
        return;
    mOverrunning = true;
    Log(LogLevel::Warning,
        "line " + mConfig.name + ": a poll took " +
            secondsText(std::chrono::duration<double>(took).count()) + " s, longer than the " +
            secondsText(std::chrono::duration<double>(mPeriod).count()) +
            " s period; the next one follows at once (vexo_line_poll_overruns_total counts them)");
}

// Called after every round, also when the line did not open, so the sink hears of a closed line
// too.
void LinePoller::reportLine(double seconds)
{
    mStats.requests = mLine.requests();
    mStats.answers = mLine.answers();
    mStats.lastPollSeconds = seconds;
    mSink.linePolled(mStats);
}

} // namespace Project2::Agent

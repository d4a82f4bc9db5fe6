// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace Project2 {

class VexoModbusClass;

// The exchange thread: runs one exchange pass after another on the link, with a pause between
// passes, until stopped.
//
// The session (session/DeviceSession) constructs it with its link, start()s it once its owner
// has everything in place and stop()s it in its shut-down before it disconnects the link. stop()
// never cuts a request in half: it waits for the request in progress, starts no further one, ends
// the pause at once, and returns with the thread joined and the bus lock free of the loop. It
// also returns when the caller itself holds the bus lock.
//
// start() and stop() belong to one thread (the session owner's); destroying the loop stops it.
class ExchangeLoop
{
public:
    static constexpr std::chrono::milliseconds DefaultPause{100};

    explicit ExchangeLoop(VexoModbusClass &link, std::chrono::milliseconds pause = DefaultPause);
    ~ExchangeLoop();
    ExchangeLoop(const ExchangeLoop &) = delete;
    ExchangeLoop &operator=(const ExchangeLoop &) = delete;

    void start(); // does nothing while running
    void stop();  // does nothing while stopped
    bool isRunning() const noexcept;

    // Passes run to their end since construction; lets a caller wait for "the next pass".
    std::uint64_t completedPasses() const noexcept;

    // Runs `job` on the exchange thread between two passes, as soon as the pass in progress has
    // ended (the pause is cut short): the one thread that talks on the line also opens it when
    // opening may take long (a gateway's address), so the session's owner never waits for it.
    // Returns at once; the job reports its end itself (a future). Without a running thread the job
    // runs here, before post() returns. Jobs not yet begun when the loop stops are dropped.
    void post(std::function<void()> job);

private:
    void run(std::stop_token stop);
    void runJobs(const std::stop_token &stop);

    VexoModbusClass &mLink;
    const std::chrono::milliseconds mPause;
    std::atomic<std::uint64_t> mCompletedPasses{0};
    std::mutex mPauseLock; // also guards mJobs
    std::condition_variable_any mPauseEnd;
    std::deque<std::function<void()>> mJobs;
    std::jthread mThread; // last member: joined before the members it uses are gone
};

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>

namespace Project2 {

class VexoModbusClass;

// The exchange thread: runs one exchange pass after another on the link, with a pause between
// passes, until stopped.
//
// The window constructs it with its link, start()s it last in its constructor and stop()s it in
// its closing handler before it disconnects the link. stop() never cuts a request in half: it
// waits for the request in progress, starts no further one, ends the pause at once, and returns
// with the thread joined and the bus lock free of the loop. It also returns when the caller
// itself holds the bus lock.
//
// start() and stop() belong to one thread (the window's); destroying the loop stops it.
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

private:
    void run(std::stop_token stop);

    VexoModbusClass &mLink;
    const std::chrono::milliseconds mPause;
    std::atomic<std::uint64_t> mCompletedPasses{0};
    std::mutex mPauseLock;
    std::condition_variable_any mPauseEnd;
    std::jthread mThread; // last member: joined before the members it uses are gone
};

} // namespace Project2

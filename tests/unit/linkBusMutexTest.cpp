// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/BusMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Project2 {
namespace {

using namespace std::chrono_literals;

// Until the mutex has `count` waiters, at most a few seconds.
bool waitForWaiters(const BusMutex &bus, std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (bus.waiting() != count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A sweep lets go of the line after each request and asks again at once; the form's exchange
// thread, waiting meanwhile, must get it first.
TEST(BusMutex, WhoLetsGoAndAsksAgainComesAfterWhoWasWaiting)
{
    BusMutex bus;
    bus.lock();
    std::atomic<bool> waiterHadIt{false};
    std::jthread waiter([&] {
        bus.lock();
        waiterHadIt = true;
        bus.unlock();
    });
    ASSERT_TRUE(waitForWaiters(bus, 1));
    bus.unlock();
    bus.lock();
    EXPECT_TRUE(waiterHadIt);
    bus.unlock();
}

TEST(BusMutex, AWaitThatGivesUpLeavesTheQueueToTheNext)
{
    BusMutex bus;
    bus.lock();
    std::stop_source stop;
    std::atomic<bool> stoppedTook{true};
    std::atomic<bool> lastTook{false};
    std::jthread stopped([&] { stoppedTook = bus.lock(stop.get_token()); });
    ASSERT_TRUE(waitForWaiters(bus, 1));
    std::jthread last([&] {
        lastTook = bus.try_lock_for(10s);
        if (lastTook)
            bus.unlock();
    });
    ASSERT_TRUE(waitForWaiters(bus, 2));
    EXPECT_FALSE(bus.try_lock_for(1ms)) << "held";
    stop.request_stop();
    stopped.join();
    EXPECT_FALSE(stoppedTook);
    ASSERT_TRUE(waitForWaiters(bus, 1));
    EXPECT_FALSE(bus.try_lock()) << "held, and somebody waits";
    bus.unlock();
    last.join();
    EXPECT_TRUE(lastTook);
    EXPECT_TRUE(bus.try_lock()) << "free, nobody waits";
    bus.unlock();
}

} // namespace
} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/BusMutex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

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

// Another ballast's read waits for the end of the form's pass, and lets the form's requests go
// first even when it asked before them.
TEST(BusMutex, AnIdleWaiterComesAfterASequenceAndAfterEveryOtherWaiter)
{
    BusMutex bus;
    std::mutex orderLock;
    std::vector<char> order;
    const auto note = [&](char who) {
        const std::lock_guard guard(orderLock);
        order.push_back(who);
    };

    bus.reserve();
    std::jthread other([&] {
        ASSERT_TRUE(bus.lockWhenIdle({}));
        note('o');
        bus.unlock();
    });
    ASSERT_TRUE(waitForWaiters(bus, 1));
    // The pass's own requests take the line while the other waits.
    for (int request = 0; request < 3; ++request) {
        ASSERT_TRUE(bus.try_lock()) << "request " << request;
        note('p');
        bus.unlock();
    }
    bus.lock();
    bus.unreserve();
    std::jthread form([&] {
        bus.lock();
        note('f');
        bus.unlock();
    });
    ASSERT_TRUE(waitForWaiters(bus, 2));
    bus.unlock();
    form.join();
    other.join();
    EXPECT_EQ(order, (std::vector<char>{'p', 'p', 'p', 'f', 'o'}));

    std::stop_source stop;
    bus.reserve();
    std::jthread stopped([&] { EXPECT_FALSE(bus.lockWhenIdle(stop.get_token())); });
    ASSERT_TRUE(waitForWaiters(bus, 1));
    stop.request_stop();
    stopped.join();
    EXPECT_EQ(bus.waiting(), 0u);
    bus.unreserve();
}

// A failing pass's requests: each lets the idle waiter there is go first, so a sweep beside a
// silent ballast gets a request in between each two of the pass's, not after all of them.
TEST(BusMutex, TheRequestsOfAFailingPassLetEachIdleWaiterGoFirst)
{
    BusMutex bus;
    std::mutex orderLock;
    std::vector<char> order;
    const auto note = [&](char who) {
        const std::lock_guard guard(orderLock);
        order.push_back(who);
    };
    // Each request lasts until the other side asks for the line, as on a line whose requests
    // take their time.
    bus.lock(); // the pass's first request
    std::jthread sweep([&] {
        for (int request = 0; request < 3; ++request) {
            ASSERT_TRUE(bus.lockWhenIdle({}));
            note('s');
            EXPECT_TRUE(waitForWaiters(bus, 1));
            bus.unlock();
        }
    });
    for (int request = 0; request < 4; ++request) {
        if (request > 0)
            ASSERT_TRUE(bus.lockAfterIdleWaiters({}, 1ns));
        note('p');
        if (request < 3)
            EXPECT_TRUE(waitForWaiters(bus, 1));
        bus.unlock();
    }
    sweep.join();
    EXPECT_EQ(order, (std::vector<char>{'p', 's', 'p', 's', 'p', 's', 'p'}));

    // Nobody waiting: it takes the line at once; stopped, it gives up its wait.
    ASSERT_TRUE(bus.lockAfterIdleWaiters({}, 1ns));
    std::stop_source stop;
    std::jthread stopped([&] { EXPECT_FALSE(bus.lockAfterIdleWaiters(stop.get_token(), 1ns)); });
    ASSERT_TRUE(waitForWaiters(bus, 1));
    stop.request_stop();
    stopped.join();
    bus.unlock();
    EXPECT_EQ(bus.waiting(), 0u);
}

} // namespace
} // namespace Project2

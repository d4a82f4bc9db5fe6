// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exchange thread: it runs passes by itself, and stopping it never cuts a request in half,
// never hangs and never leaves the bus lock taken.
#include "link/ExchangeLoop.h"
#include "devlinkSimFixture.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;

// Runs stop() on another thread and reports whether it came back within the deadline, so that a
// loop that does not stop fails the test instead of hanging it.
bool stopsWithin(ExchangeLoop &loop, std::chrono::seconds deadline)
{
    auto stopped = std::async(std::launch::async, [&] { loop.stop(); });
    return stopped.wait_for(deadline) == std::future_status::ready;
}

TEST_F(LinkToSim, LoopSendsWhatIsPutAndKeepsTheCellsCurrent)
{
    ExchangeLoop loop(link);
    loop.start();
    ASSERT_TRUE(waitUntil([&] { return loop.completedPasses() >= 1; }));
    OnLineSetPower_Prc.PutValue(88);
    std::uint16_t value = 0;
    EXPECT_TRUE(waitUntil([&] { return OnLineSetPower_Prc.GetValue(value) && value == 88; }));
    EXPECT_EQ(simRegister(40002), 88);
    EXPECT_TRUE(link.bConnectStatus);
    loop.stop();
    EXPECT_FALSE(loop.isRunning());
}

TEST(ExchangeLoopStop, EndsThePauseAtOnce)
{
    VexoModbusClass link; // never connected: every pass is over in no time
    ExchangeLoop loop(link, std::chrono::minutes(10));
    loop.start();
    ASSERT_TRUE(waitUntil([&] { return loop.completedPasses() == 1; }));
    EXPECT_TRUE(stopsWithin(loop, 5s));
    EXPECT_EQ(loop.completedPasses(), 1u);
}

// A job posted to the loop (the window's connect to a gateway) runs on the exchange thread at
// once, without waiting out the pause; without a running thread it runs in post().
TEST(ExchangeLoopPost, RunsTheJobOnTheExchangeThreadWithoutWaitingOutThePause)
{
    VexoModbusClass link;
    ExchangeLoop loop(link, std::chrono::minutes(10));
    std::thread::id ranOn;
    loop.post([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id()) << "not running: at once, here";

    loop.start();
    ASSERT_TRUE(waitUntil([&] { return loop.completedPasses() == 1; }));
    std::promise<std::thread::id> where;
    loop.post([&] { where.set_value(std::this_thread::get_id()); });
    auto ran = where.get_future();
    ASSERT_EQ(ran.wait_for(5s), std::future_status::ready) << "the pause was not cut short";
    EXPECT_NE(ran.get(), std::this_thread::get_id());
    // The pass after the job follows at once too: the job ends the pause, not the loop.
    EXPECT_TRUE(waitUntil([&] { return loop.completedPasses() == 2; }));

    loop.stop();
}

TEST_F(LinkToSim, StopWhileTheCallerHoldsTheBusLockStartsNoRequest)
{
    ExchangeLoop loop(link, 1ms);
    loop.start();
    ASSERT_TRUE(waitUntil([&] { return loop.completedPasses() >= 2; }));

    BusLock guard(link); // the loop is now sleeping or waiting for this lock
    const std::uint32_t tx = link.TXPackets;
    ASSERT_TRUE(stopsWithin(loop, 5s));
    EXPECT_EQ(link.TXPackets, tx);
}

TEST_F(LinkToSim, StopWaitsForTheRequestOnTheLineAndFreesTheBusLock)
{
    link.ConnectionTimeout = 300;
    ExchangeLoop loop(link, 1ms);
    loop.start();
    ASSERT_TRUE(waitUntil([&] { return loop.completedPasses() >= 1; }));
    command("silent on");
    const std::uint32_t tx = link.TXPackets;
    ASSERT_TRUE(waitUntil([&] { return link.TXPackets > tx; })); // a request is waiting now

    ASSERT_TRUE(stopsWithin(loop, 5s));

    // The request ran to its end: its failure is on the status line. Nothing came after it.
    EXPECT_EQ(link.StatusColor(), StatusColor::Red);
    EXPECT_EQ(link.TXPackets, tx + 1);
    EXPECT_TRUE(BusLock::tryFor(link, 0ms).ownsLock());
}

} // namespace
} // namespace Project2::Test

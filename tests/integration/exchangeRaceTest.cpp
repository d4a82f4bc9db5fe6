// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exchange thread against a thread that behaves like the window: puts, gets, highlights,
// reads the published state and reconnects under the bus lock, all at once. Meant to be run
// under ThreadSanitizer (label tsan); in a plain build it still checks that nothing is lost.
#include "devlinkSimFixture.h"
#include "link/ExchangeLoop.h"
#include "link/ExchangePass.h"
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;

// What a refresh does: every cell, the status, the counters, the texts and the images.
std::size_t readEverythingLikeTheWindow(const VexoModbusClass &link)
{
    std::size_t seen = 0;
    for (const auto &named : RegisterMap::AllCells) {
        std::uint16_t value = 0;
        seen += named.cell->GetValue(value) ? 1 : 0;
    }
    const LinkStatus status = link.Status();
    seen += status.detail.size() + link.sDeviceName().size() + link.sDeviceSoftVersion().size();
    seen += link.TXPackets - link.RXPackets;
    seen += link.bConnectStatus + link.bErrorStatus + link.Connected();
    for (const auto &element : link.WorkAnalogInputRegister())
        seen += element.value_or(0);
    for (const auto &element : link.WorkHoldingInputRegister())
        seen += element.value_or(0);
    return seen;
}

TEST_F(LinkToSim, WindowThreadAndExchangeThreadShareTheLinkWithoutRacesOrLosses)
{
    ExchangeLoop loop(link, 1ms);
    loop.start();

    std::size_t seen = 0;
    std::uint16_t lastLevel = 0;
    const auto until = loop.completedPasses() + 40;
    for (int step = 0; loop.completedPasses() < until; ++step) {
        lastLevel = static_cast<std::uint16_t>(75 + step % 26);
        OnLineSetPower_Prc.bHoldRead = step % 2 == 0;
        OnLineSetPower_Prc.PutValue(lastLevel);
        seen += readEverythingLikeTheWindow(link);
        if (step % 50 == 25)
            reconnectLikeTheConnectButton();
        std::this_thread::sleep_for(1ms); // the window's pace, not a wait for a result
    }
    OnLineSetPower_Prc.bHoldRead = false;
    EXPECT_GT(seen, 0u);

    // The last level put reaches the ballast, whatever the interleaving was.
    std::uint16_t value = 0;
    EXPECT_TRUE(
        waitUntil([&] { return OnLineSetPower_Prc.GetValue(value) && value == lastLevel; }));
    loop.stop();
    EXPECT_EQ(simRegister(40002), lastLevel);
    EXPECT_TRUE(BusLock::tryFor(link, 0ms).ownsLock());
}

// The window closes the port under the bus lock, and it may get that lock between a pass's last
// read and the pass's verdict. That pass must not then call the closed link connected: the window
// would show "connected" next to a closed port until the following pass.
TEST_F(LinkToFastSim, DisconnectDuringAPassIsNotUndoneByThatPass)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto Pause = 40ms;
    ExchangeLoop loop(link, Pause);
    loop.start();
    const auto nextPassEnd = [&] {
        const auto passes = loop.completedPasses();
        EXPECT_TRUE(waitUntil([&] { return loop.completedPasses() > passes; }));
        return Clock::now();
    };
    const auto firstEnd = nextPassEnd();
    const auto readTime = nextPassEnd() - firstEnd - Pause;

    int wronglyConnected = 0;
    constexpr int Rounds = 120;
    for (int round = 0; round < Rounds; ++round) {
        reconnectLikeTheConnectButton();
        // Aim at the last reads of the next pass, a little further on each round.
        const auto aim = Pause + readTime * (70 + 3 * (round % 10)) / 100;
        std::this_thread::sleep_until(nextPassEnd() + aim);
        std::uint64_t before = 0;
        {
            auto bus = BusLock::tryFor(link, 1000ms);
            ASSERT_TRUE(bus.ownsLock());
            link.Disconnect();
            link.bConnectStatus = false;
            before = loop.completedPasses();
        }
        ASSERT_TRUE(waitUntil([&] { return loop.completedPasses() > before; }));
        wronglyConnected += link.bConnectStatus ? 1 : 0;
    }
    loop.stop();
    EXPECT_EQ(wronglyConnected, 0) << "of " << Rounds << " disconnects";
}

// A save sends unsent edits itself while the exchange thread may be about to send the same ones:
// each value must go out once, not once per thread that saw it pending.
TEST_F(LinkToSim, ValueSeenPendingByTwoThreadsGoesOutOnce)
{
    constexpr int Rounds = 30;
    for (int round = 0; round < Rounds; ++round) {
        OnLineSetPower_Prc.PutValue(static_cast<std::uint16_t>(70 + round));
        std::jthread other([this] { link.WriteIfUpdate(OnLineSetPower_Prc); });
        link.WriteIfUpdate(OnLineSetPower_Prc);
    }
    std::vector<std::string> expected;
    for (int round = 0; round < Rounds; ++round)
        expected.push_back("40002 " + std::to_string(70 + round));
    EXPECT_EQ(acceptedWrites(), expected);
    EXPECT_FALSE(OnLineSetPower_Prc.IsPending());
}

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The adapter is pulled out in the middle of a frame and put back, a hundred times, while the
// exchange thread runs at the window's pace: each time the link shows itself lost within a
// second, fails without spinning while the port is dead, leaks no descriptor, and the connect
// button brings it back.
#include "devlinkSimFixture.h"
#include "link/ExchangeLoop.h"
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <ctime>
#include <dirent.h>
#include <iostream>
#include <thread>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int openDescriptors()
{
    int count = 0;
    if (DIR *dir = opendir("/proc/self/fd")) {
        while (const dirent *entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count - 1; // the directory's own
}

std::chrono::nanoseconds processCpuTime()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

class Unplug : public LinkToFastSim
{
protected:
    void SetUp() override
    {
        LinkToFastSim::SetUp();
        link.ConnectionTimeout = 250; // the window's choice at 115200
        link.NumberOfRetries = 1;
    }

    bool linkLost() const { return link.Connected() && !link.bConnectStatus; }

    // Counters start from 0 at each connect: both blocks answered and the pass concluded.
    bool goodAgain() const
    {
        return link.RXPackets >= 2 && link.bConnectStatus &&
               link.Status().code == StatusCode::DataReceived;
    }

    // Shorter than the window's pause, so a hundred cycles take seconds; the loop is the same.
    static constexpr auto Pause = 20ms;
    ExchangeLoop loop{link, Pause};
};

TEST_F(Unplug, HundredTimesMidFrameLostWithinASecondNoSpinNoLeakAndConnectWorksAgain)
{
    loop.start();
    ASSERT_TRUE(waitUntil([&] { return goodAgain(); }));
    const int descriptorsBefore = openDescriptors();
    auto slowest = Clock::duration::zero();
    double mostFailuresPerSecond = 0;
    double mostCpuShare = 0;

    for (int cycle = 0; cycle < 100; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // Pull it out while a request is on the line.
        const std::uint32_t tx = link.TXPackets;
        ASSERT_TRUE(waitUntil([&] { return link.TXPackets != tx; }, 2s));
        ASSERT_EQ(sim.command("unplug").rfind("ok", 0), 0u);
        const auto unplugged = Clock::now();
        ASSERT_TRUE(waitUntil([&] { return linkLost(); }, 1s)) << describe(link.Status());
        slowest = std::max(slowest, Clock::now() - unplugged);
        EXPECT_EQ(link.Status().color, StatusColor::Red);

        if (cycle % 20 == 0) {
            // While nobody reconnects, the dead port fails at the loop's pace, not as fast as
            // the processor can try, and the process stays nearly idle.
            const std::uint32_t failedBefore = link.TXPackets - link.RXPackets;
            const auto from = Clock::now();
            const auto cpuFrom = processCpuTime();
            std::this_thread::sleep_for(300ms); // the span measured, not a wait for a state
            const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
            const double rate = (link.TXPackets - link.RXPackets - failedBefore) / seconds;
            const double cpu = std::chrono::duration<double>(processCpuTime() - cpuFrom).count();
            mostFailuresPerSecond = std::max(mostFailuresPerSecond, rate);
            mostCpuShare = std::max(mostCpuShare, cpu / seconds);
            EXPECT_TRUE(linkLost());
        }

        reconnectLikeTheConnectButton();
        ASSERT_TRUE(waitUntil([&] { return goodAgain(); }, 3s)) << describe(link.Status());
    }
    EXPECT_EQ(openDescriptors(), descriptorsBefore);
    loop.stop();

    std::cout << "slowest loss shown after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()
              << " ms; at most " << mostFailuresPerSecond << " failed requests per second and "
              << 100 * mostCpuShare << " % of a processor while unplugged\n";
    // Four requests a pass (identity texts and both blocks), one pass per pause at most.
    EXPECT_LT(mostFailuresPerSecond, 1.5 * 4 * (1s / Pause));
    EXPECT_LT(mostCpuShare, 0.25);
    EXPECT_EQ(link.ReadHoldingRegisters(34, 1).size(), 1u);
}

} // namespace
} // namespace Project2::Test

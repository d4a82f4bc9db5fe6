// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Two users of one open line: the form's session at address 1 with its exchange thread, and a
// reader of the ballast at address 2 on another thread, through the same port and bus lock. Each
// sees its own ballast, and the line's silence between frames is kept throughout: the simulator,
// which times the gaps, counts no violation.
#include "link/BallastSnapshot.h"
#include "session/DeviceSession.h"
#include "tests/support/SimProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using namespace Project2;
using namespace Project2::Test;
using namespace std::chrono_literals;

namespace {

// The figure after "name=" in a console reply.
long long figure(const std::string &reply, const std::string &name)
{
    const auto at = reply.find(" " + name + "=");
    if (at == std::string::npos)
        return -1;
    return std::stoll(reply.substr(at + name.size() + 2));
}

TEST(SharedLine, TheSessionAndAReaderAtAnotherAddressEachReadTheirOwnBallast)
{
    SimProcess sim({"--address", "1-2", "--line-timing"});
    ASSERT_EQ(sim.command("@1 set 30001 231"), "ok");
    ASSERT_EQ(sim.command("@2 set 30001 207"), "ok");

    DeviceSession session("shared line test");
    session.start();
    LineEndpoint endpoint;
    endpoint.port = sim.path();
    endpoint.slave = 1;
    ASSERT_TRUE(session.connectNow(endpoint).connected);

    std::atomic<int> readsOfTwo{0};
    std::atomic<bool> wrongValue{false};
    BallastSnapshot two;
    two.slave = 2;
    std::thread reader([&] {
        for (int i = 0; i < 20; ++i) {
            if (!ReadBallast(session.VexoModbus, two).done())
                continue;
            ++readsOfTwo;
            if (two.value(ACVoltage_V) != 207)
                wrongValue = true;
        }
    });

    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::uint64_t passes = 0;
    while (std::chrono::steady_clock::now() < deadline &&
           (readsOfTwo < 20 || (passes = session.completedPasses()) < 10)) {
        session.poll();
        std::this_thread::sleep_for(20ms);
    }
    reader.join();

    EXPECT_EQ(readsOfTwo.load(), 20);
    EXPECT_FALSE(wrongValue.load());
    EXPECT_TRUE(two.identityRead);
    std::uint16_t one = 0;
    ASSERT_TRUE(ACVoltage_V.GetValue(one));
    EXPECT_EQ(one, 231) << "the form's cells hold its own ballast's values";
    EXPECT_EQ(session.VexoModbus.UnitIdentifier, 1);
    EXPECT_GE(session.completedPasses(), 10u);
    EXPECT_TRUE(session.VexoModbus.bConnectStatus);

    const std::string stats = sim.command("stats");
    EXPECT_EQ(figure(stats, "gap-violations"), 0) << stats;
    EXPECT_EQ(figure(stats, "collisions"), 0) << stats;
    session.shutDown();
}

} // namespace

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sweep of addresses against twelve simulated ballasts on one line: it finds exactly them,
// with who they are, on a pty and behind both kinds of gateway, keeping t3.5; remembered
// addresses come first; a slow ballast's late answer is not lost; a stop ends it at once; and it
// shares the line with a session whose exchange goes on.
#include "session/BusSweep.h"
#include "session/DeviceSession.h"
#include "tests/support/SimProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

long long figure(const std::string &reply, const std::string &name)
{
    const auto at = reply.find(" " + name + "=");
    return at == std::string::npos ? -1 : std::stoll(reply.substr(at + name.size() + 2));
}

std::vector<int> addressesOf(const SweepReport &report)
{
    std::vector<int> out;
    for (const SweptBallast &b : report.found)
        out.push_back(b.address);
    return out;
}

std::vector<int> sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

const std::vector<int> OneToTwelve{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The line opened as a command or a window opens it: the client of a session, no exchange.
struct OpenLine
{
    explicit OpenLine(const std::string &port, bool network)
    {
        bus.SerialPort = port;
        bus.ConnectionTimeout = network ? 1000 : 500;
        bus.Connect();
        options.network = network;
        options.fullTimeoutMs = bus.ConnectionTimeout;
        // What the sweep finds is tested here, its pace in the benchmark (bench/run --only bus):
        // a loaded machine may hand an answer over later than a ballast would send it.
        options.answerAllowance = std::chrono::milliseconds(30);
        options.networkAllowance = std::chrono::milliseconds(30);
    }
    VexoModbusClass bus;
    BusSweep::Options options;
};

class Sweep : public testing::TestWithParam<SimLine>
{
};

TEST_P(Sweep, FindsExactlyTheTwelveBallastsWithTheirIdentityAndKeepsTheLineSilences)
{
    SimProcess sim(GetParam(), {"--address", "1-12", "--line-timing"});
    ASSERT_EQ(sim.command("@5 name VEXO-1200"), "ok");
    ASSERT_EQ(sim.command("@5 version v9.9"), "ok");
    OpenLine line(sim.path(), GetParam() != SimLine::Pty);

    std::vector<int> reported;
    std::size_t lastDone = 0;
    BusSweep sweep(line.bus, line.options);
    const SweepReport report = sweep.run(
        {}, [&](const SweepProgress &p) { lastDone = p.done; },
        [&](const SweptBallast &b) { reported.push_back(b.address); });

    EXPECT_EQ(addressesOf(report), OneToTwelve);
    EXPECT_EQ(reported, OneToTwelve) << "each ballast is reported as it answers";
    EXPECT_EQ(lastDone, 246u);
    EXPECT_EQ(report.probes, 247u);
    EXPECT_FALSE(report.cancelled);
    for (const SweptBallast &b : report.found)
        EXPECT_FALSE(b.deviceType.empty()) << b.address;
    EXPECT_EQ(report.found[4].deviceType, "VEXO-1200");
    EXPECT_EQ(report.found[4].firmware, "v9.9");
    const std::string stats = sim.command("stats");
    EXPECT_EQ(figure(stats, "gap-violations"), 0) << stats;
}

INSTANTIATE_TEST_SUITE_P(Lines, Sweep, testing::Values(SimLine::Pty, SimLine::Tcp, SimLine::Mbap),
                         [](const auto &info) { return simLineName(info.param); });

TEST(SweepOrder, RememberedAddressesComeFirstOnceEachThenTheRestRising)
{
    struct Case
    {
        std::vector<int> remembered;
        int first, last;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{}, 1, 4, {1, 2, 3, 4}},
        {{3, 1}, 1, 4, {3, 1, 2, 4}},
        {{3, 3, 0, 248, 9}, 1, 4, {3, 1, 2, 4}}, // repeats and addresses outside the range
        {{247}, 245, 247, {247, 245, 246}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BusSweep::order(c.remembered, c.first, c.last), c.expected);
}

TEST(SweepRemembered, AsksTheRememberedAddressesFirstAndFindsABallastThatMovedAway)
{
    SimProcess sim({"--address", "2,9,40", "--line-timing"});
    OpenLine line(sim.path(), false);
    line.options.remembered = {40, 3, 9}; // 3: remembered, gone since
    const SweepReport report = BusSweep(line.bus, line.options).run({});
    EXPECT_THAT(addressesOf(report), ElementsAre(40, 9, 2));
}

TEST(SweepLate, ASlowBallastsLateAnswerIsAskedAgainWithTheWholeWait)
{
    SimProcess sim({"--address", "5,20", "--line-timing"});
    // Its answer to the sweep's short wait comes 25 ms late, in the wait for address 6.
    ASSERT_EQ(sim.command("@5 fault late next 1 25"), "ok");
    OpenLine line(sim.path(), false);
    line.options.answerAllowance = BusSweep::Options{}.answerAllowance; // the real short wait
    line.options.last = 30;
    const SweepReport report = BusSweep(line.bus, line.options).run({});
    EXPECT_EQ(sorted(addressesOf(report)), (std::vector<int>{5, 20}));
    EXPECT_GT(report.probes, 30u) << "asked once more";
    EXPECT_LE(report.probes, 30u + 4u) << "only the few addresses before the late answer";
}

TEST(SweepStop, AStopEndsTheSweepAtOnceWithWhatWasFound)
{
    SimProcess sim({"--address", "1-12", "--line-timing"});
    OpenLine line(sim.path(), false);
    std::stop_source stop;
    const SweepReport report =
        BusSweep(line.bus, line.options).run(stop.get_token(), {}, [&](const SweptBallast &b) {
            if (b.address == 3)
                stop.request_stop();
        });
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(addressesOf(report), (std::vector<int>{1, 2, 3}));
    EXPECT_LE(report.probes, 4u);
}

TEST(SweepShared, RunsBesideASessionWhoseExchangeGoesOnUndisturbed)
{
    SimProcess sim({"--address", "1-12", "--line-timing", "--baud", "115200"});
    DeviceSession session("bus sweep test");
    session.start();
    LineEndpoint endpoint;
    endpoint.port = sim.path();
    endpoint.baud = 115200;
    endpoint.address = 1;
    endpoint.responseTimeoutMs = 250;
    ASSERT_TRUE(session.connectNow(endpoint).connected);

    BusSweep::Options options;
    options.line.baud = 115200;
    options.fullTimeoutMs = 250;
    options.answerAllowance = std::chrono::milliseconds(30); // as OpenLine's, for a busy machine
    const std::uint64_t passesBefore = session.completedPasses();
    const SweepReport report = BusSweep(session.VexoModbus, options).run({});
    session.poll();

    EXPECT_EQ(addressesOf(report), OneToTwelve);
    EXPECT_GT(session.completedPasses(), passesBefore + 3) << "the form's passes went on";
    EXPECT_TRUE(session.VexoModbus.bConnectStatus);
    EXPECT_EQ(session.state(), SessionState::Live);
    EXPECT_EQ(session.VexoModbus.UnitIdentifier, 1);
    const std::string stats = sim.command("stats");
    EXPECT_EQ(figure(stats, "gap-violations"), 0) << stats;
    EXPECT_EQ(figure(stats, "collisions"), 0) << stats;
    session.shutDown();
}

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The round-robin reader of many ballasts on one line, against twelve simulated ballasts timed as
// a real line: each ballast's own values, a ballast that falls silent lost within two rounds
// while the others keep their pace, asked less often while silent and back once it answers, no
// t3.5 broken; and beside a session whose exchange goes on.
#include "session/BusPoller.h"
#include "session/DeviceSession.h"
#include "tests/support/SimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Project2::Test {
namespace {

// Finds the number behind " name=" in a stats reply. The leading space keeps a short name from
// matching the tail of a longer one. A name that is not in the reply gives -1, so a check for
// equality with 0 fails instead of passing on a missing figure.
long long figure(const std::string &reply, const std::string &name)
{
    const auto at = reply.find(" " + name + "=");
    // The 2 stands for the space before the name and the equals sign after it; stoll stops at the
    // first character that is no digit, so the fields that follow do no harm.
    return at == std::string::npos ? -1 : std::stoll(reply.substr(at + name.size() + 2));
}

// The addresses rise from 1, so the tests find address a at index a - 1 of ballasts(): [2] is
// address 3 and [6] is address 7.
std::vector<int> oneTo(int n)
{
    std::vector<int> v;
    for (int a = 1; a <= n; ++a)
        v.push_back(a);
    return v;
}

struct Line
{
    explicit Line(const std::string &port)
    {
        bus.SerialPort = port;
        bus.ConnectionTimeout = 200;
        bus.Connect();
    }
    VexoModbusClass bus;
};

TEST(Poller, ReadsEachBallastsOwnValuesAndIdentity)
{
    SimProcess sim({"--address", "1-12", "--line-timing"});
    for (int a = 1; a <= 12; ++a) {
        // Register 30001 is read back below as ACVoltage_V. Each ballast gets a different figure,
        // 201 to 212, so a value filed under the wrong address shows up.
        ASSERT_EQ(sim.command("@" + std::to_string(a) + " set 30001 " + std::to_string(200 + a)),
                  "ok");
        ASSERT_EQ(sim.command("@" + std::to_string(a) + " set LampResource_Hours " +
                              std::to_string(1000 * a)),
                  "ok");
    }
    ASSERT_EQ(sim.command("@3 name VEXO-THREE"), "ok");
    // The order of declaration matters: the poller is destroyed first, then the line it works on,
    // then the simulator at the other end.
    Line line(sim.path());
    BusPoller poller(line.bus, oneTo(12), {200});
    // round() returns how many ballasts were asked, and in the first round none is backing off
    // yet.
    EXPECT_EQ(poller.round(), 12u);
    for (const PolledBallast &b : poller.ballasts()) {
        const int a = b.snapshot.slave;
        EXPECT_TRUE(b.lastGood) << a;
        EXPECT_FALSE(b.lost) << a;
        EXPECT_EQ(b.snapshot.value(ACVoltage_V), 200 + a);
        EXPECT_EQ(b.snapshot.value(LampResource_Hours), 1000 * a);
        EXPECT_TRUE(b.snapshot.identityRead) << a;
        // A register that was not read is nullopt, which is different from a register that was
        // read as 0.
        EXPECT_EQ(b.snapshot.value(DischargeFrequency_kHz), std::nullopt)
            << "only the compact block is read";
    }
    EXPECT_EQ(poller.ballasts()[2].snapshot.deviceName, "VEXO-THREE");
}

TEST(Poller, ASilentBallastIsLostWithinTwoRoundsAskedLessOftenAndBackWhenItAnswers)
{
    SimProcess sim({"--address", "1-12", "--line-timing"});
    Line line(sim.path());
    BusPoller poller(line.bus, oneTo(12), {200});
    poller.round();
    // No voltage is set in this test, so the figure from the first round is kept for comparison.
    // value() throws if that round read none, which fails the test here rather than comparing two
    // empty values later.
    const std::uint16_t voltageOfSeven = poller.ballasts()[6].snapshot.value(ACVoltage_V).value();

    ASSERT_EQ(sim.command("@7 silent on"), "ok");
    std::vector<std::size_t> asked;
    for (int r = 0; r < 2; ++r)
        asked.push_back(poller.round());
    // auto makes this an object of its own, so it keeps the state after two silent rounds.
    auto b = poller.ballasts();
    EXPECT_TRUE(b[6].lost) << "lost within two rounds";
    EXPECT_EQ(b[6].snapshot.value(ACVoltage_V), voltageOfSeven) << "its last good values stay";
    for (const PolledBallast &other : b) {
        if (other.snapshot.slave != 7) {
            EXPECT_FALSE(other.lost) << other.snapshot.slave;
            // One good read in the opening round and two since the silence began make 3.
            EXPECT_EQ(other.goodReads, 3u) << other.snapshot.slave << " kept its pace";
        }
    }

    // Lost, it is asked after 1, 2, 4, 8 ... rounds: far fewer than the others' 20 turns.
    std::size_t turns = 0;
    for (int r = 0; r < 20; ++r)
        turns += poller.round();
    // The eleven others take 11 * 20 = 220 turns, which leaves at most 4 for ballast 7. Asked in
    // every round, it would bring the sum to 240.
    EXPECT_LE(turns, 11u * 20u + 4u);
    for (const PolledBallast &other : poller.ballasts()) {
        if (other.snapshot.slave != 7) {
            // The 3 reads from before and one in each of the 20 rounds: a single turn missed
            // because of the silent ballast would show.
            EXPECT_EQ(other.goodReads, 23u) << other.snapshot.slave;
        }
    }

    ASSERT_EQ(sim.command("@7 silent off"), "ok");
    // After 22 silent rounds its back-off is 16 rounds at most.
    for (int r = 0; r <= 16 && poller.ballasts()[6].lost; ++r)
        poller.round();
    // The loop above gives up after 17 rounds, so this fails if the ballast is still lost by then.
    EXPECT_FALSE(poller.ballasts()[6].lost) << "back at the first turn it is asked";

    const std::string stats = sim.command("stats");
    EXPECT_EQ(figure(stats, "gap-violations"), 0) << stats;
}

// The simulator's own counts: what ballast 1 heard for another address is what was asked of 2.
TEST(Poller, ASilentAddressIsAskedLessAndLessOftenOnTheWireAndAtOnceInFullWhenItAnswers)
{
    SimProcess sim({"--address", "1-2", "--baud", "115200"});
    Line line(sim.path());
    BusPoller poller(line.bus, {1, 2}, {100});
    // The count runs on from the simulator's start and is fetched anew at each call, so the checks
    // below work with differences between two calls.
    const auto askedOfTwo = [&] { return figure(sim.command("@1 stats"), "foreign"); };
    poller.round();
    ASSERT_EQ(askedOfTwo(), 3) << "its values and its identity";

    ASSERT_EQ(sim.command("@2 silent on"), "ok");
    std::vector<long long> perEightRounds;
    // Four blocks of eight rounds make the 32 rounds that the request count of ballast 1 is
    // checked against, on top of its 3 from the first round.
    for (int block = 0; block < 4; ++block) {
        const long long before = askedOfTwo();
        for (int r = 0; r < 8; ++r)
            poller.round();
        perEightRounds.push_back(askedOfTwo() - before);
    }
    EXPECT_EQ(figure(sim.command("@1 stats"), "requests"), 3 + 32) << "the other one every round";
    EXPECT_GE(perEightRounds.front(), 3);
    EXPECT_LE(perEightRounds.back(), 1);
    // Sorted when read from the back means that the count never rises from one block to the next.
    // Equal neighbours pass: 4 1 1 0 would do, 4 0 1 0 would not.
    EXPECT_TRUE(std::is_sorted(perEightRounds.rbegin(), perEightRounds.rend()))
        << perEightRounds[0] << " " << perEightRounds[1] << " " << perEightRounds[2] << " "
        << perEightRounds[3];
    // At most 8 requests in 32 silent rounds on top of the first 3; asked in every round, the
    // total would be 35.
    EXPECT_LE(askedOfTwo(), 3 + 8) << "asked after 1, 2, 4, 8 ... rounds";

    const long long heardBefore = figure(sim.command("@2 stats"), "fc04");
    ASSERT_EQ(sim.command("@2 silent off"), "ok");
    // The loop ends with the round in which the ballast answers, so the count taken after it
    // already holds that request and the five rounds below start from a clean mark.
    for (int r = 0; r < 40 && poller.ballasts()[1].lost; ++r)
        poller.round();
    ASSERT_FALSE(poller.ballasts()[1].lost);
    const long long back = askedOfTwo();
    for (int r = 0; r < 5; ++r)
        poller.round();
    // A back-off still running would give fewer than 5, and reading the identity again would give
    // more.
    EXPECT_EQ(askedOfTwo() - back, 5) << "every round again from its first answer";
    EXPECT_EQ(figure(sim.command("@2 stats"), "fc04") - heardBefore, 1 + 5)
        << "one request a round: the round that found it back, then five more";
}

TEST(Poller, SharesTheLineWithASessionAtOneOfTheAddresses)
{
    SimProcess sim({"--address", "1-12", "--line-timing", "--baud", "115200"});
    for (int a = 1; a <= 12; ++a)
        ASSERT_EQ(sim.command("@" + std::to_string(a) + " set 30001 " + std::to_string(200 + a)),
                  "ok");
    DeviceSession session("bus poller test");
    session.start();
    LineEndpoint endpoint;
    endpoint.port = sim.path();
    endpoint.baud = 115200;
    endpoint.address = 4;
    endpoint.responseTimeoutMs = 250;
    ASSERT_TRUE(session.connectNow(endpoint).connected);

    // The poller works on the session's own client, so both send their requests through one
    // connection, and address 4 is asked by both.
    BusPoller poller(session.VexoModbus, oneTo(12), {250});
    const std::uint64_t passesBefore = session.completedPasses();
    for (int r = 0; r < 20; ++r)
        poller.round();
    session.poll();
    for (const PolledBallast &b : poller.ballasts()) {
        EXPECT_EQ(b.goodReads, 20u) << b.snapshot.slave;
        EXPECT_EQ(b.snapshot.value(ACVoltage_V), 200 + b.snapshot.slave);
    }
    // At least four whole passes must have ended during the 20 rounds, so the poller may not
    // starve the session.
    EXPECT_GT(session.completedPasses(), passesBefore + 3);
    // The session's own cells hold its own ballast's values, not the last one the poller read.
    std::uint16_t voltage = 0;
    EXPECT_TRUE(ACVoltage_V.GetValue(voltage));
    // 204 is 200 + 4, the session's address. Had the poller written to the same cells, the value
    // of another ballast could stand here, such as 212 from address 12.
    EXPECT_EQ(voltage, 204);
    EXPECT_EQ(session.state(), SessionState::Live);
    const std::string stats = sim.command("stats");
    EXPECT_EQ(figure(stats, "gap-violations"), 0) << stats;
    EXPECT_EQ(figure(stats, "collisions"), 0) << stats;
    session.shutDown();
}

} // namespace
} // namespace Project2::Test

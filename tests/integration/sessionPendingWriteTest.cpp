// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A write belongs to the ballast it was made for. The level is set while the line has an error,
// so the write waits; then the connection changes in three ways, and the simulators' own logs
// show who received it: after the user's disconnect and a connect to another ballast, and after
// the port went away and another ballast came back on the same path, nobody does; only the save
// sequence's own reconnection carries it, to the ballast it was made for.
#include "link/ExchangePass.h"
#include "model/RegisterMap.h"
#include "session/DeviceSession.h"
#include "tests/support/SimProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

using namespace Project2;
using namespace Project2::Test;
using namespace std::chrono_literals;

namespace {

constexpr std::uint16_t Level = 37;
const int LevelRegister = OnLineSetPower_Prc.GetAddress();

using Writes = std::vector<std::pair<int, int>>;

// "ok W 40002 85 W 40001 0" -> {(40002, 85), (40001, 0)}
Writes parseWrites(const std::string &reply)
{
    std::istringstream in(reply);
    std::string word;
    in >> word; // ok
    Writes writes;
    int reg = 0;
    int value = 0;
    while (in >> word >> reg >> value)
        writes.emplace_back(reg, value);
    return writes;
}

bool writesLevel(const Writes &writes)
{
    for (const auto &[reg, value] : writes)
        if (reg == LevelRegister && value == Level)
            return true;
    return false;
}

// Polls the session as its owner does, until `condition` or the deadline.
bool pollUntil(DeviceSession &session, const std::function<bool()> &condition,
               std::chrono::milliseconds timeout = 5s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        session.poll();
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

struct Drops : SessionObserver
{
    void pendingWritesDropped(std::size_t count, DropReason reason) override
    {
        dropped.emplace_back(count, reason);
    }
    void linkLost(const LostPort &, std::size_t droppedWrites) override
    {
        lostWithWrites += droppedWrites;
    }
    std::vector<std::pair<std::size_t, DropReason>> dropped;
    std::size_t lostWithWrites = 0;
};

enum class Change { UserDisconnectOtherBallast, PortLostOtherBallastOnSamePath, SaveReconnect };

struct Case
{
    const char *name;
    Change change;
    bool firstGetsIt;  // the ballast the write was made for
    bool secondGetsIt; // another ballast behind the connection afterwards
};

class PendingWriteOwner : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        ExchangeSteps::DropPendingWrites(); // the cells are global: nothing from another test
        ASSERT_EQ(first.command("writelog on"), "ok");
        ASSERT_EQ(second.command("writelog on"), "ok");
        // The session opens a link of its own that the test points at either simulator, as a
        // by-id link points at whichever adapter is plugged in.
        port = std::filesystem::path(first.directory()) / "adapter";
        std::filesystem::create_symlink(first.path(), port);
    }

    LineEndpoint endpoint() const
    {
        LineEndpoint e;
        e.port = port.string();
        e.responseTimeoutMs = 200; // a pty answers at once; a silent ballast costs less time
        return e;
    }

    void repointAt(const SimProcess &sim)
    {
        const auto temporary = port.string() + ".new";
        std::filesystem::create_symlink(sim.path(), temporary);
        std::filesystem::rename(temporary, port);
    }

    // The level is set while the ballast does not answer: the write waits in its cell.
    void setLevelDuringALineError()
    {
        ASSERT_EQ(first.command("silent on"), "ok");
        ASSERT_TRUE(pollUntil(session, [&] { return session.VexoModbus.bErrorStatus.load(); }));
        OnLineSetPower_Prc.PutValue(Level);
        const std::uint64_t passes = session.completedPasses();
        ASSERT_TRUE(pollUntil(
            session, [&] { return session.completedPasses() >= passes + 2; }, 15s));
        ASSERT_TRUE(OnLineSetPower_Prc.IsPending());
    }

    bool goodPasses(int count)
    {
        const std::uint64_t passes = session.completedPasses();
        return pollUntil(session, [&] {
            return session.completedPasses() >= passes + static_cast<std::uint64_t>(count) &&
                   session.VexoModbus.bConnectStatus;
        });
    }

    SimProcess first{{"--address", "1"}};
    SimProcess second{{"--address", "1"}};
    std::filesystem::path port;
    DeviceSession session{"session test"};
    Drops drops;
};

TEST_P(PendingWriteOwner, OnlyTheBallastItWasMadeForReceivesIt)
{
    session.addObserver(&drops);
    session.start();
    ASSERT_TRUE(session.connectNow(endpoint()).connected);
    ASSERT_TRUE(goodPasses(2));
    setLevelDuringALineError();

    switch (GetParam().change) {
    case Change::UserDisconnectOtherBallast:
        session.disconnect();
        repointAt(second);
        ASSERT_TRUE(session.connectNow(endpoint()).connected);
        break;
    case Change::PortLostOtherBallastOnSamePath: {
        // The adapter is pulled out and the next ballast's plugged in where it was.
        std::filesystem::remove(port);
        first.stop();
        ASSERT_TRUE(pollUntil(session, [&] { return session.waitingForPort(); }));
        repointAt(second);
        ASSERT_TRUE(pollUntil(session, [&] { return session.automaticReconnects() == 1; }));
        break;
    }
    case Change::SaveReconnect: {
        session.beginSave();
        {
            const BusLock bus(session.VexoModbus);
            session.VexoModbus.Disconnect();
            ASSERT_EQ(first.command("silent off"), "ok");
            ASSERT_TRUE(session.reopen(endpoint()));
        }
        session.endSave();
        break;
    }
    }
    ASSERT_TRUE(goodPasses(3));

    const Writes toFirst = first.running() ? parseWrites(first.command("writes")) : Writes{};
    const Writes toSecond = parseWrites(second.command("writes"));
    EXPECT_EQ(writesLevel(toFirst), GetParam().firstGetsIt);
    EXPECT_EQ(writesLevel(toSecond), GetParam().secondGetsIt);
    EXPECT_FALSE(OnLineSetPower_Prc.IsPending());
    // A write let go is said so.
    const bool dropped = !drops.dropped.empty() || drops.lostWithWrites > 0;
    EXPECT_EQ(dropped, !GetParam().firstGetsIt);
    session.shutDown();
}

INSTANTIATE_TEST_SUITE_P(
    Table, PendingWriteOwner,
    testing::Values(Case{"UserDisconnectThenAnotherBallast", Change::UserDisconnectOtherBallast,
                         false, false},
                    Case{"PortLostThenAnotherBallastOnTheSamePath",
                         Change::PortLostOtherBallastOnSamePath, false, false},
                    Case{"TheSavesOwnReconnection", Change::SaveReconnect, true, false}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One ballast on a bus against the simulator on a pty: its blocks found through the register
// table, its identity texts, the login by the level's rule (and a ballast that refuses the code),
// a write read back in each of its outcomes, the reset commands; the form's ballast follows its
// address from one request to the next.
#include "link/BallastOnBus.h"
#include "devlinkSimFixture.h"
#include "model/AccessCodes.h"
#include "reliabilityWriteLog.h"

#include <gmock/gmock.h>

#include <stop_token>

namespace Project2::Test {
namespace {

using Outcome = WriteReadBack::Outcome;
using testing::ElementsAre;
using testing::IsEmpty;

class BallastOnBusTest : public LinkToSim
{
protected:
    std::vector<std::pair<int, int>> loggedWrites() { return parseWriteLog(command("writes")); }

    void enter(ServiceLevel level)
    {
        ServiceLevel now = ServiceLevel::Normal;
        ASSERT_TRUE(ballast.requestLevel(level, now).done());
        ASSERT_EQ(now, level);
        loggedWrites();
    }

    BallastOnBus ballast{link, 100};
};

TEST_F(BallastOnBusTest, BlocksAreReadWholeAndEachValueIsFoundThroughItsCell)
{
    command("set NominalLampPower_Wt 700");
    command("set Temperature_Deg 42");
    BallastReader::InputImage input{};
    BallastReader::HoldingImage holding{};
    ASSERT_TRUE(ballast.readInputBlock(input).done());
    ASSERT_TRUE(ballast.readHoldingBlock(holding).done());
    EXPECT_EQ(BallastReader::valueIn(input, holding, NominalLampPower_Wt), 700);
    EXPECT_EQ(BallastReader::valueIn(input, holding, Temperature_Deg), 42);
    for (const auto &named : RegisterMap::AllCells)
        if (RegisterMap::IsHoldingRegister(named.cell->GetAddress()))
            EXPECT_EQ(BallastReader::valueIn(input, holding, *named.cell),
                      simRegister(named.cell->GetAddress()))
                << named.name;
}

TEST_F(BallastOnBusTest, IdentityTextsAreReadAndAFailedReadLeavesThemAsTheyWere)
{
    command("name VEXO-UV 250");
    command("version FW 3.14");
    std::string name = "old", version = "old";
    ASSERT_TRUE(ballast.readIdentity(name, version).done());
    EXPECT_EQ(name, "VEXO-UV 250");
    EXPECT_EQ(version, "FW 3.14");

    command("silent on");
    std::string unread = "kept";
    const RequestOutcome outcome = ballast.readDeviceName(unread);
    EXPECT_EQ(outcome.result, RequestOutcome::Result::LineFault);
    EXPECT_TRUE(outcome.noAnswer);
    EXPECT_EQ(unread, "kept");
}

TEST_F(BallastOnBusTest, TheLoginAsksOnlyForWhatTheLevelLacksAndGivesBackWhatItFound)
{
    BallastLogin login;
    ASSERT_TRUE(ballast.enterLevel(ServiceLevel::Service, login).done());
    EXPECT_EQ(login.before, ServiceLevel::Normal);
    EXPECT_EQ(login.now, ServiceLevel::Service);
    EXPECT_TRUE(login.changed);
    EXPECT_THAT(loggedWrites(), ElementsAre(std::pair{40014, int(AccessCodes::Service)}));

    // Service already allows service: nothing is written, and leaving writes nothing either.
    BallastLogin again;
    ASSERT_TRUE(ballast.enterLevel(ServiceLevel::Service, again).done());
    EXPECT_FALSE(again.changed);
    ASSERT_TRUE(ballast.leaveLevel(again).done());
    EXPECT_THAT(loggedWrites(), IsEmpty());

    // Super service on top of service, then back to service, not to normal.
    BallastLogin super;
    ASSERT_TRUE(ballast.enterLevel(ServiceLevel::SuperService, super).done());
    EXPECT_EQ(super.now, ServiceLevel::SuperService);
    ASSERT_TRUE(ballast.leaveLevel(super).done());
    ServiceLevel level = ServiceLevel::Normal;
    ASSERT_TRUE(ballast.readServiceLevel(level).done());
    EXPECT_EQ(level, ServiceLevel::Service);

    ASSERT_TRUE(ballast.leaveLevel(login).done());
    ASSERT_TRUE(ballast.readServiceLevel(level).done());
    EXPECT_EQ(level, ServiceLevel::Normal);
}

TEST_F(BallastOnBusTest, ABallastThatRefusesTheCodeStaysWhereItWasAndNothingIsToGiveBack)
{
    // The level is read, then the code's write is answered with exception 03.
    command("fault exception next 1 skip 1 3");
    BallastLogin login;
    const RequestOutcome outcome = ballast.enterLevel(ServiceLevel::Service, login);
    EXPECT_EQ(outcome.result, RequestOutcome::Result::Refused);
    EXPECT_EQ(outcome.exceptionCode, 3);
    EXPECT_FALSE(login.changed);
    EXPECT_THAT(loggedWrites(), IsEmpty());
    EXPECT_TRUE(ballast.leaveLevel(login).done());
    EXPECT_THAT(loggedWrites(), IsEmpty());
}

TEST_F(BallastOnBusTest, ALoginWhoseAnswerWasLostIsGivenBackAllTheSame)
{
    // The level is read; the code is carried out but its answer comes too late to count.
    command("fault late next 1 skip 1");
    BallastLogin login;
    const RequestOutcome outcome = ballast.enterLevel(ServiceLevel::Service, login);
    EXPECT_EQ(outcome.result, RequestOutcome::Result::LineFault);
    EXPECT_TRUE(login.changed);
    ASSERT_TRUE(ballast.leaveLevel(login).done());
    ServiceLevel level = ServiceLevel::Service;
    ASSERT_TRUE(ballast.readServiceLevel(level).done());
    EXPECT_EQ(level, ServiceLevel::Normal);
}

TEST_F(BallastOnBusTest, AWriteReadBackEndsInEachOfItsOutcomes)
{
    enter(ServiceLevel::Service);
    const std::uint16_t power = NominalLampPower_Wt.GetAddress();

    WriteReadBack took = ballast.writeAndReadBack(power, 700, 1);
    EXPECT_EQ(took.outcome, Outcome::Took);
    EXPECT_EQ(took.readBack, 700);

    // The login register keeps only the codes it knows: the ballast holds 0 instead.
    WriteReadBack changed = ballast.writeAndReadBack(InputServiceLogin.GetAddress(), 1234, 1);
    EXPECT_EQ(changed.outcome, Outcome::Changed);
    EXPECT_EQ(changed.readBack, 0);

    // Back in normal mode a service setting is refused with the ballast's exception.
    WriteReadBack refused = ballast.writeAndReadBack(power, 650, 3);
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_NE(refused.exceptionCode, 0);
    EXPECT_EQ(simRegister(power), 700);

    enter(ServiceLevel::Service);
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_EQ(ballast.writeAndReadBack(power, 650, 3, stopped.get_token()).outcome,
              Outcome::NotAttempted);
    EXPECT_THAT(loggedWrites(), IsEmpty());
}

TEST_F(BallastOnBusTest, ALineFaultIsTriedAgainOnTheWriteAndOnItsReadBack)
{
    enter(ServiceLevel::Service);
    const std::uint16_t power = NominalLampPower_Wt.GetAddress();

    command("silent on");
    const std::uint32_t sentBefore = link.TXPackets;
    const WriteReadBack lost = ballast.writeAndReadBack(power, 650, 3);
    EXPECT_EQ(lost.outcome, Outcome::NotWritten);
    EXPECT_EQ(link.TXPackets - sentBefore, 3u);
    command("silent off");
    EXPECT_THAT(loggedWrites(), IsEmpty());

    // The write's answer passes, the read-back's first answer is lost.
    command("fault drop next 1 skip 1");
    const WriteReadBack once = ballast.writeAndReadBack(power, 650, 1);
    EXPECT_EQ(once.outcome, Outcome::Unconfirmed);
    EXPECT_EQ(simRegister(power), 650);

    command("fault drop next 1 skip 1");
    const WriteReadBack twice = ballast.writeAndReadBack(power, 640, 2);
    EXPECT_EQ(twice.outcome, Outcome::Took);
    EXPECT_EQ(twice.readBack, 640);
}

TEST_F(BallastOnBusTest, TheResetsNeedTheirLevelAndWriteTheirCommandCodes)
{
    EXPECT_EQ(ballast.resetLampResource().result, RequestOutcome::Result::Refused);
    enter(ServiceLevel::Service);
    EXPECT_EQ(ballast.resetMaxPoints().result, RequestOutcome::Result::Refused);
    EXPECT_TRUE(ballast.resetLampResource().done());
    EXPECT_THAT(loggedWrites(), ElementsAre(std::pair{40016, int(AccessCodes::ResetLampResource)}));
    enter(ServiceLevel::SuperService);
    EXPECT_TRUE(ballast.resetMaxPoints().done());
    EXPECT_THAT(loggedWrites(), ElementsAre(std::pair{40017, int(AccessCodes::ResetMaxPoints)}));
}

class CountingObserver : public PassObserver
{
public:
    void passEnded(const VexoModbusClass &, bool) override {}
    void writeAcknowledged(std::uint16_t reg, std::optional<std::uint16_t>,
                           std::uint16_t value) override
    {
        writes.emplace_back(reg, value);
    }
    std::vector<std::pair<int, int>> writes;
};

// The form's ballast is whichever answers at UnitIdentifier when the request goes out; a reader
// at a fixed address stays where it is.
TEST(FormBallastOnBus, TheAddressIsReadAtEachRequest)
{
    SimProcess sim({"--address", "1-2"});
    ASSERT_EQ(sim.command("@1 name FIRST").rfind("ok", 0), 0u);
    ASSERT_EQ(sim.command("@2 name SECOND").rfind("ok", 0), 0u);
    VexoModbusClass link;
    link.SerialPort = sim.path();
    link.UnitIdentifier = 1;
    link.ConnectionTimeout = 200;
    link.Connect();
    const BallastReader first(link, 1);

    std::string name;
    ASSERT_TRUE(link.ballast().readDeviceName(name).done());
    EXPECT_EQ(name, "FIRST");
    link.UnitIdentifier = 2;
    ASSERT_TRUE(link.ballast().readDeviceName(name).done());
    EXPECT_EQ(name, "SECOND");
    ASSERT_TRUE(first.readDeviceName(name).done());
    EXPECT_EQ(name, "FIRST");
}

// A write to the form's ballast through its BallastOnBus is recorded like the exchange's own; a
// tool's BallastOnBus of its own, even at the same address, is not the form's link.
TEST_F(BallastOnBusTest, TheFormsBallastTellsItsRecorderOfEveryWriteItTook)
{
    enter(ServiceLevel::Service);
    CountingObserver observer;
    link.SetPassObserver(&observer);
    EXPECT_EQ(link.ballast().writeAndReadBack(NominalLampPower_Wt.GetAddress(), 710, 1).outcome,
              Outcome::Took);
    EXPECT_EQ(ballast.writeAndReadBack(NominalLampPower_Wt.GetAddress(), 720, 1).outcome,
              Outcome::Took);
    link.SetPassObserver(nullptr);
    EXPECT_THAT(observer.writes, ElementsAre(std::pair{40024, 710}));
}

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The device link and the exchange pass against the simulator on a pty.
#include "devlinkSimFixture.h"
#include "link/ExchangePass.h"
#include "tests/support/StatusCodes.h"

#include <gmock/gmock.h>

#include <ostream>

namespace Project2::Test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const LinkStatus Success = black(StatusCode::DataReceived);

// Every cell of the receive list holds exactly its element of the block images.
void expectCellsMatchImages(const VexoModbusClass &link)
{
    const auto input = link.WorkAnalogInputRegister();
    const auto holding = link.WorkHoldingInputRegister();
    for (const auto &element : input)
        ASSERT_TRUE(element.has_value());
    for (const auto &element : holding)
        ASSERT_TRUE(element.has_value());
    for (VexoDataClass *cell : RegisterMap::ReceiveList) {
        const std::uint16_t n = cell->GetAddress();
        const auto expected = RegisterMap::IsInputRegister(n)
                                  ? *input[n - RegisterMap::FirstInputRegister]
                                  : *holding[n - RegisterMap::FirstHoldingRegister];
        std::uint16_t value = 0;
        EXPECT_TRUE(cell->GetValue(value)) << n;
        EXPECT_EQ(value, expected) << n;
    }
}

// Nothing is written to a ballast before it has been read who it is: after a connect (or a line
// error) the ballast at the address may be another one. The first pass identifies it and reads
// both blocks; the second sends what was put.
TEST_F(LinkToSim, FirstPassIdentifiesTheBallastBeforeItWritesThenTheWritesFollow)
{
    command("name VEXO-UV 250");
    command("version FW 3.14 build 7");
    command("set 40024 150");
    OnLineSetPower_Prc.PutValue(90);
    OnLineSwitchOnOff.PutValue(0); // put last, sent first

    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_THAT(acceptedWrites(), IsEmpty());
    EXPECT_EQ(link.sDeviceName(), "VEXO-UV 250");
    EXPECT_EQ(link.sDeviceSoftVersion(), "FW 3.14 build 7");
    EXPECT_TRUE(link.bDeviceNameIsRead && link.bDeviceSoftVersionIsRead);
    EXPECT_TRUE(link.bWorkAnalogInputRegisterIsRead && link.bWorkHoldingInputRegisterIsRead);
    EXPECT_TRUE(OnLineSetPower_Prc.IsPending());
    EXPECT_EQ(link.TXPackets, 4u); // two identity texts, two blocks
    EXPECT_EQ(link.RXPackets, 4u);

    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    // In the order of the write list, whatever the order of the puts.
    EXPECT_THAT(acceptedWrites(), ElementsAre("40001 0", "40002 90"));
    expectCellsMatchImages(link);
    std::uint16_t value = 0;
    EXPECT_TRUE(OnLineSetPower_Prc.GetValue(value));
    EXPECT_EQ(value, 90); // written, then read back in the same pass
    EXPECT_TRUE(NominalLampPower_Wt.GetValue(value));
    EXPECT_EQ(value, 150);
    EXPECT_EQ(codeOf(link.Status()), Success);
    EXPECT_TRUE(link.bConnectStatus);
    EXPECT_FALSE(link.bErrorStatus);
    EXPECT_EQ(link.TXPackets, 8u); // two writes, two blocks: the identity is read once
    EXPECT_EQ(link.RXPackets, 8u);

    // Later passes read only the blocks and send nothing that was already sent.
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_EQ(link.TXPackets, 10u);
    EXPECT_EQ(link.RXPackets, 10u);
    EXPECT_THAT(acceptedWrites(), IsEmpty());
}

TEST_F(LinkToSim, WriteSendsNothingWhileTheErrorFlagIsSetOrForAnInputRegister)
{
    OnLineSetPower_Prc.PutValue(80);
    link.bErrorStatus = true;
    link.WriteIfUpdate(OnLineSetPower_Prc);
    EXPECT_EQ(link.TXPackets, 0u);
    EXPECT_TRUE(OnLineSetPower_Prc.IsPending());

    link.bErrorStatus = false;
    ACVoltage_V.PutValue(5);
    link.WriteIfUpdate(ACVoltage_V);
    EXPECT_EQ(link.TXPackets, 0u);
    EXPECT_TRUE(ACVoltage_V.IsPending());

    // The held-back value is not lost: it goes out once the flag is clear.
    link.WriteIfUpdate(OnLineSetPower_Prc);
    EXPECT_EQ(link.TXPackets, 1u);
    EXPECT_EQ(link.RXPackets, 1u);
    EXPECT_FALSE(OnLineSetPower_Prc.IsPending());
    EXPECT_THAT(acceptedWrites(), ElementsAre("40002 80"));
}

// A write that fails on the line keeps its value for a later pass; a value the ballast refuses
// outright is let go, so it does not hold back every write behind it for ever.
struct WriteFailure
{
    const char *what;
    const char *fault;  // simulator command that spoils the next request
    bool ballastTookIt; // the request was carried out, only its answer was lost
    bool stillPending;

    friend void PrintTo(const WriteFailure &c, std::ostream *out) { *out << c.what; }
};

class WriteFailureTest : public LinkToSim, public testing::WithParamInterface<WriteFailure>
{
};

TEST_P(WriteFailureTest, ReportsTheRegisterAndKeepsOnlyWhatCanStillGoOut)
{
    const WriteFailure &c = GetParam();
    const LinkStatus failed = red(StatusCode::WriteFailed, 40001);
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed); // identity read, blocks full
    command(c.fault);
    OnLineSwitchOnOff.PutValue(1);
    OnLineSetPower_Prc.PutValue(85);

    link.WriteIfUpdate(OnLineSwitchOnOff);
    EXPECT_EQ(codeOf(link.Status()), failed);
    EXPECT_TRUE(link.bErrorStatus);
    EXPECT_EQ(OnLineSwitchOnOff.IsPending(), c.stillPending);
    const std::uint32_t tx = link.TXPackets;
    link.WriteIfUpdate(OnLineSetPower_Prc); // as the rest of the pass's write list
    EXPECT_EQ(link.TXPackets, tx) << "held back behind the failed write";
    EXPECT_TRUE(OnLineSetPower_Prc.IsPending());
    if (c.ballastTookIt)
        EXPECT_THAT(acceptedWrites(), ElementsAre("40001 1"));
    else
        EXPECT_THAT(acceptedWrites(), IsEmpty());

    // Good reads clear the error; a refusal stays readable on the status line meanwhile.
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_FALSE(link.bErrorStatus);
    EXPECT_TRUE(link.bConnectStatus);
    EXPECT_EQ(codeOf(link.Status()), c.stillPending ? Success : failed);
    EXPECT_THAT(acceptedWrites(), IsEmpty());

    // The pass after it sends what is left, each value once.
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    if (c.stillPending)
        EXPECT_THAT(acceptedWrites(), ElementsAre("40001 1", "40002 85"));
    else
        EXPECT_THAT(acceptedWrites(), ElementsAre("40002 85"));
    EXPECT_FALSE(OnLineSwitchOnOff.IsPending() || OnLineSetPower_Prc.IsPending());
    EXPECT_EQ(codeOf(link.Status()), c.stillPending ? Success : failed);

    // Once the register takes a value, the good news shows again.
    OnLineSwitchOnOff.PutValue(0);
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_THAT(acceptedWrites(), ElementsAre("40001 0"));
    EXPECT_EQ(codeOf(link.Status()), Success);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFailureTest,
    testing::Values(WriteFailure{"broken reply", "fault crc next 1", true, true},
                    WriteFailure{"no reply", "fault drop next 1", false, true},
                    WriteFailure{"illegal value", "fault exception next 1 3", false, false},
                    WriteFailure{"device busy", "fault exception next 1 6", false, true}));

TEST_F(LinkToSim, SettingRefusedOutsideServiceModeDoesNotHoldBackTheWritesBehindIt)
{
    command("set 40024 120");
    NominalLampPower_Wt.PutValue(150); // a service setting: refused without a login
    DeviceModbusAutoOffTimeIfDisconnected_Sec.PutValue(60); // later in the list, always taken

    for (int pass = 0; pass < 3; ++pass)
        ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);

    EXPECT_THAT(acceptedWrites(), ElementsAre("40035 60"));
    EXPECT_EQ(codeOf(link.Status()), red(StatusCode::WriteFailed, 40024));
    EXPECT_TRUE(link.bConnectStatus);
    std::uint16_t value = 0;
    EXPECT_TRUE(NominalLampPower_Wt.GetValue(value)) << "shows the ballast's value again";
    EXPECT_EQ(value, 120);
}

// Each read of the pass reports its own failure and keeps what it had before.
struct ReadFailure
{
    friend void PrintTo(const ReadFailure &c, std::ostream *out) { *out << c.name; }

    const char *name;
    void (VexoModbusClass::*read)(std::stop_token);
    StatusCode failure;
    std::atomic<bool> VexoModbusClass::*isRead;
};

class ReadFailureTest : public LinkToSim, public testing::WithParamInterface<ReadFailure>
{
};

TEST_P(ReadFailureTest, SetsTheRedMessageClearsItsFlagAndKeepsTheImages)
{
    const ReadFailure &c = GetParam();
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    const auto input = link.WorkAnalogInputRegister();
    const auto holding = link.WorkHoldingInputRegister();
    const std::string name = link.sDeviceName();
    link.bDeviceNameIsRead = false; // so the identity reads make a request
    link.bDeviceSoftVersionIsRead = false;
    const std::uint32_t tx = link.TXPackets, rx = link.RXPackets;

    command("fault crc next 1");
    (link.*c.read)({});

    EXPECT_EQ(codeOf(link.Status()), red(c.failure));
    EXPECT_TRUE(link.bErrorStatus);
    EXPECT_FALSE(link.*c.isRead);
    EXPECT_EQ(link.TXPackets, tx + 1);
    EXPECT_EQ(link.RXPackets, rx);
    EXPECT_EQ(link.WorkAnalogInputRegister(), input);
    EXPECT_EQ(link.WorkHoldingInputRegister(), holding);
    if (c.read == &VexoModbusClass::ReadDeviceName)
        EXPECT_EQ(link.sDeviceName(), "");
    else
        EXPECT_EQ(link.sDeviceName(), name);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ReadFailureTest,
    testing::Values(ReadFailure{"Name", &VexoModbusClass::ReadDeviceName,
                                StatusCode::DeviceNameNotRead, &VexoModbusClass::bDeviceNameIsRead},
                    ReadFailure{"Version", &VexoModbusClass::ReadDeviceSoftVersion,
                                StatusCode::SoftVersionNotRead,
                                &VexoModbusClass::bDeviceSoftVersionIsRead},
                    ReadFailure{"InputBlock", &VexoModbusClass::ReadWorkAnalogInputRegisters,
                                StatusCode::InputRegistersNotRead,
                                &VexoModbusClass::bWorkAnalogInputRegisterIsRead},
                    ReadFailure{"HoldingBlock", &VexoModbusClass::ReadWorkHoldingRegisters,
                                StatusCode::HoldingRegistersNotRead,
                                &VexoModbusClass::bWorkHoldingInputRegisterIsRead}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinkToSim, PassWhoseHoldingReadFailsExtractsNothingAndRereadsTheIdentity)
{
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    command("set 30001 199");
    const std::uint32_t tx = link.TXPackets;

    // The input block is the first request of this pass, the holding block the second.
    command("fault crc next 1 skip 1");
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);

    EXPECT_EQ(link.TXPackets, tx + 2);
    EXPECT_TRUE(link.bWorkAnalogInputRegisterIsRead);
    EXPECT_FALSE(link.bWorkHoldingInputRegisterIsRead);
    EXPECT_EQ(*link.WorkAnalogInputRegister()[0], 199);
    std::uint16_t value = 0;
    ASSERT_TRUE(ACVoltage_V.GetValue(value));
    EXPECT_NE(value, 199) << "no cell may change in a pass whose reads failed";
    EXPECT_EQ(codeOf(link.Status()), red(StatusCode::HoldingRegistersNotRead));
    EXPECT_FALSE(link.bConnectStatus);
    EXPECT_FALSE(link.bDeviceNameIsRead || link.bDeviceSoftVersionIsRead);

    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_EQ(link.TXPackets, tx + 2 + 4) << "identity read again";
    EXPECT_EQ(codeOf(link.Status()), Success);
    ASSERT_TRUE(ACVoltage_V.GetValue(value));
    EXPECT_EQ(value, 199);
}

TEST_F(LinkToSim, SilentBallastHoldsWritesBackAndLosesNoneWhenItAnswersAgain)
{
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    command("silent on");

    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed); // identity still known: two requests
    OnLineSetPower_Prc.PutValue(80);
    OnLineSetPower_Prc.PutValue(95); // only the last value put is to arrive
    DeviceModbusAutoOffTimeIfDisconnected_Sec.PutValue(60);
    for (int pass = 0; pass < 3; ++pass) {
        const std::uint32_t tx = link.TXPackets, rx = link.RXPackets;
        ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
        EXPECT_EQ(link.TXPackets, tx + 4);
        EXPECT_EQ(link.RXPackets, rx);
        EXPECT_EQ(codeOf(link.Status()), red(StatusCode::HoldingRegistersNotRead));
        EXPECT_FALSE(link.bConnectStatus);
        EXPECT_TRUE(OnLineSetPower_Prc.IsPending());
    }

    command("silent off");
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_EQ(codeOf(link.Status()), Success);
    EXPECT_FALSE(link.bErrorStatus);
    EXPECT_TRUE(link.bConnectStatus);
    EXPECT_THAT(acceptedWrites(), IsEmpty()) << "writes wait for the pass after the good one";

    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_THAT(acceptedWrites(), ElementsAre("40002 95", "40035 60"));
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_THAT(acceptedWrites(), IsEmpty());
}

TEST_F(LinkToSim, ValuePutBetweenWritesAndReadsGoesOutInTheNextPass)
{
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    const std::stop_token noStop;

    ASSERT_TRUE(ExchangeSteps::SendPendingWrites(link, noStop));
    OnLineSetPower_Prc.PutValue(77);
    ASSERT_TRUE(ExchangeSteps::ReadFromDevice(link, noStop));
    ExchangeSteps::ConcludeConnectedPass(link);

    std::uint16_t value = 0;
    EXPECT_FALSE(OnLineSetPower_Prc.GetValue(value)) << "the read-back must not hide the put";
    EXPECT_TRUE(OnLineSetPower_Prc.IsPending());
    EXPECT_THAT(acceptedWrites(), IsEmpty());

    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_THAT(acceptedWrites(), ElementsAre("40002 77"));
    EXPECT_TRUE(OnLineSetPower_Prc.GetValue(value));
    EXPECT_EQ(value, 77);
}

TEST_F(LinkToSim, SingleReadStoresTheValueAndAFailedOneChangesNothing)
{
    command("set 40015 1");
    link.Read(CommandSaveSetting);
    std::uint16_t value = 0;
    ASSERT_TRUE(CommandSaveSetting.GetValue(value));
    EXPECT_EQ(value, 1);
    command("set 30004 -5");
    link.Read(Temperature_Deg);
    ASSERT_TRUE(Temperature_Deg.GetValue(value));
    EXPECT_EQ(value, 0xFFFB);

    const LinkStatus before = link.Status();
    command("set 40015 0");
    command("fault crc next 1");
    link.Read(CommandSaveSetting);
    ASSERT_TRUE(CommandSaveSetting.GetValue(value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(link.Status(), before);
    EXPECT_FALSE(link.bErrorStatus);
    EXPECT_EQ(link.TXPackets - link.RXPackets, 1u);
}

// The window closed the port (a reconnection that could not reopen it, a disconnect between two
// requests of a pass) while the exchange thread waited for the line: what that thread then tries
// fails without a word, so the window's own message stays and the error flag the close cleared
// stays clear; nothing passes for read, and the write waits for the port to be open again.
TEST_F(LinkToSim, RequestsOnAPortTheWindowClosedKeepItsMessageAndLoseNoWrite)
{
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    link.Disconnect();
    const LinkStatus closedByWindow{StatusCode::WindowText, 0, "the window's message",
                                    StatusColor::Red};
    link.SetStatus(closedByWindow);
    OnLineSetPower_Prc.PutValue(85);
    const std::uint32_t sent = link.TXPackets, received = link.RXPackets;

    ExchangeSteps::SendPendingWrites(link, {});
    link.ReadWorkAnalogInputRegisters();
    link.ReadWorkHoldingRegisters();
    link.Read(OnLineSetPower_Prc);

    EXPECT_EQ(link.Status(), closedByWindow);
    EXPECT_FALSE(link.bErrorStatus);
    EXPECT_FALSE(link.bWorkAnalogInputRegisterIsRead);
    EXPECT_FALSE(link.bWorkHoldingInputRegisterIsRead);
    EXPECT_TRUE(OnLineSetPower_Prc.IsPending());
    // Nothing went out, so nothing is counted: the window shows the closed connection's counts.
    EXPECT_EQ(link.TXPackets, sent);
    EXPECT_EQ(link.RXPackets, received);

    link.Connect();
    link.bErrorStatus = false;
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_THAT(acceptedWrites(), ElementsAre("40002 85"));
    EXPECT_EQ(codeOf(link.Status()), Success);
}

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every line fault a real RS-485 bus produces, on each request the tool makes (04 input block,
// 03 holding block, 06 write, the identity read), against the simulator at 19200 baud with the
// wire times of a real line, over each transport: the simulator's pty, a TCP gateway that passes
// RTU frames through, and a Modbus TCP gateway (which answers a reply it could not check with
// exception 0B, so the faults fail the same way). For each: the right message, no stale or short
// data in an image or a cell, no write lost, and the next pass good again.
#include "devlinkSimFixture.h"
#include "link/ExchangePass.h"
#include "tests/support/StatusCodes.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Op { Input04, Holding03, Write06, Identity };

enum class Outcome {
    Fails,     // the request fails: red message, error flag, nothing taken from the reply
    Tolerated, // the reply is still found and checked: the request succeeds
    Refused,   // the ballast refuses the write for good: it is let go, its message stays
};

struct FaultCase
{
    std::string name;
    std::string command; // simulator console line that spoils the next request
    Outcome outcome;
    bool carriedOut; // a write reaches the ballast before its reply is spoiled
    bool late;       // the spoiled reply still arrives, after the timeout
};

struct MatrixCase
{
    SimLine line;
    Op op;
    FaultCase fault;
};

std::string opName(Op op)
{
    switch (op) {
    case Op::Input04:
        return "Input04";
    case Op::Holding03:
        return "Holding03";
    case Op::Write06:
        return "Write06";
    case Op::Identity:
        return "Identity";
    }
    return "?";
}

void PrintTo(const MatrixCase &c, std::ostream *out)
{
    *out << simLineName(c.line) << " / " << opName(c.op) << " / " << c.fault.name;
}

// The response timeout: wide enough that a simulator slowed by a loaded machine or a sanitizer is
// not taken for a fault. A pty passes each write on through a kernel worker thread, which a
// loaded machine holds up now and then for hundreds of milliseconds: under load a good reply
// reached the client about 290 ms after the simulator had sent it on time, and the request had
// timed out. Loopback TCP hands bytes over in the sender's own call and stays within a
// millisecond.
int timeoutMs(SimLine line)
{
    return line == SimLine::Pty ? 1000 : 300;
}

// A late reply comes this long after its request: after the timeout, while the next requests are
// on the line.
int lateMs(SimLine line)
{
    return timeoutMs(line) + 200;
}

// Each fault, and whether it spoils reads, writes or both.
struct FaultRow
{
    FaultCase fault;
    bool reads;
    bool writes;
};

std::vector<FaultRow> faultRows(SimLine line)
{
    const bool any = true;
    std::vector<FaultRow> rows{
        {{"Crc", "fault crc next 1", Outcome::Fails, true, false}, any, any},
        {{"TruncatedReply", "fault short next 1", Outcome::Fails, true, false}, any, any},
        {{"NoiseBeforeReply", "fault noise next 1", Outcome::Tolerated, true, false}, any, any},
        {{"TrailingBytes", "fault trailing next 1", Outcome::Tolerated, true, false}, any, any},
        {{"OtherSlaveId", "fault wrong-id next 1", Outcome::Fails, true, false}, any, any},
        {{"WrongFunction", "fault wrong-function next 1", Outcome::Fails, true, false}, any, any},
        {{"ByteCountShort", "fault bytecount-short next 1", Outcome::Fails, true, false},
         any,
         false},
        {{"ByteCountLong", "fault bytecount-long next 1", Outcome::Fails, true, false}, any, false},
        {{"EchoMismatch", "fault echo next 1", Outcome::Fails, true, false}, false, any},
        {{"SilentSlave", "fault drop next 1", Outcome::Fails, false, false}, any, any},
        {{"LateReply", "fault late " + std::to_string(lateMs(line)) + " next 1", Outcome::Fails,
          true, true},
         any,
         any},
        {{"NoiseBetweenFrames", "noise 9", Outcome::Tolerated, false, false}, any, any},
    };
    for (const int code : {1, 2, 3, 4, 6, 11, 0x55}) {
        const bool refusal = code >= 1 && code <= 3;
        rows.push_back(
            {{"Exception" + std::to_string(code), "fault exception next 1 " + std::to_string(code),
              Outcome::Fails, false, false},
             any,
             false});
        rows.push_back(
            {{"Exception" + std::to_string(code), "fault exception next 1 " + std::to_string(code),
              refusal ? Outcome::Refused : Outcome::Fails, false, false},
             false,
             any});
    }
    return rows;
}

std::vector<MatrixCase> matrix()
{
    std::vector<MatrixCase> cases;
    for (const SimLine line : {SimLine::Pty, SimLine::Tcp, SimLine::Mbap})
        for (const auto &row : faultRows(line))
            for (const Op op : {Op::Input04, Op::Holding03, Op::Write06, Op::Identity})
                if (op == Op::Write06 ? row.writes : row.reads)
                    cases.push_back({line, op, row.fault});
    return cases;
}

// Values the ballast holds after the fault is armed: a reply spoiled or late carries the old ones.
constexpr std::uint16_t NewVoltage = 199;   // 30001
constexpr std::uint16_t NewLampPower = 321; // 40024
const std::string NewName = "MATRIX-NAME";
constexpr std::uint16_t WrittenValue = 444; // 40035, always taken

class FaultMatrix : public LinkToSim, public testing::WithParamInterface<MatrixCase>
{
protected:
    FaultMatrix()
        : LinkToSim({"--baud", "19200", "--line-timing", "--no-jitter"}, 19200, GetParam().line)
    {}

    void SetUp() override
    {
        LinkToSim::SetUp();
        link.ConnectionTimeout = timeoutMs(GetParam().line);
        ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
        ASSERT_EQ(link.Status().code, StatusCode::DataReceived);
        command("set 30001 " + std::to_string(NewVoltage));
        command("set 40024 " + std::to_string(NewLampPower));
        command("name " + NewName);
        acceptedWrites();
    }

    void run(Op op)
    {
        switch (op) {
        case Op::Input04:
            link.ReadWorkAnalogInputRegisters();
            break;
        case Op::Holding03:
            link.ReadWorkHoldingRegisters();
            break;
        case Op::Write06:
            link.WriteIfUpdate(DeviceModbusAutoOffTimeIfDisconnected_Sec);
            break;
        case Op::Identity:
            link.ReadDeviceName();
            break;
        }
    }

    static LinkStatus failure(Op op)
    {
        switch (op) {
        case Op::Input04:
            return red(StatusCode::InputRegistersNotRead);
        case Op::Holding03:
            return red(StatusCode::HoldingRegistersNotRead);
        case Op::Write06:
            return red(StatusCode::WriteFailed, 40035);
        case Op::Identity:
            return red(StatusCode::DeviceNameNotRead);
        }
        return {};
    }

    // Requests of other shapes, back to back, while the late reply comes in: each must get its
    // own answer, neither the late one nor a failure because of it.
    void keepTheLineBusyUntilTheLateReplyIsPast(Op op)
    {
        const SimLine line = GetParam().line;
        const auto until =
            Clock::now() + std::chrono::milliseconds(lateMs(line) + 2 * timeoutMs(line));
        int requests = 0;
        while (Clock::now() < until) {
            const std::uint32_t rx = link.RXPackets;
            if (op == Op::Input04)
                link.ReadWorkHoldingRegisters();
            else
                link.ReadWorkAnalogInputRegisters();
            ASSERT_EQ(link.RXPackets, rx + 1)
                << "request " << requests << " failed: " << describe(link.Status());
            ++requests;
        }
        if (op == Op::Input04)
            EXPECT_EQ(*link.WorkHoldingInputRegister()[23], NewLampPower);
        else
            EXPECT_EQ(*link.WorkAnalogInputRegister()[0], NewVoltage);
    }
};

TEST_P(FaultMatrix, RightMessageNoStaleDataNoLostWriteAndTheNextPassIsGood)
{
    const MatrixCase &c = GetParam();
    const auto inputBefore = link.WorkAnalogInputRegister();
    const auto holdingBefore = link.WorkHoldingInputRegister();
    const std::uint16_t lampPowerBefore = *holdingBefore[23];
    const LinkStatus statusBefore = link.Status();
    if (c.op == Op::Write06)
        DeviceModbusAutoOffTimeIfDisconnected_Sec.PutValue(WrittenValue);
    if (c.op == Op::Identity)
        link.bDeviceNameIsRead = false;
    const std::uint32_t tx = link.TXPackets, rx = link.RXPackets;

    command(c.fault.command);
    run(c.op);

    EXPECT_EQ(link.TXPackets, tx + 1);
    const bool failed = c.fault.outcome != Outcome::Tolerated;
    EXPECT_EQ(link.RXPackets, rx + (failed ? 0 : 1));
    if (failed)
        EXPECT_EQ(codeOf(link.Status()), failure(c.op));
    else
        EXPECT_EQ(link.Status(), statusBefore);
    EXPECT_EQ(link.bErrorStatus, failed);

    // What a failed request brought is nowhere; what a tolerated one brought is the truth.
    switch (c.op) {
    case Op::Input04:
        EXPECT_EQ(link.bWorkAnalogInputRegisterIsRead, !failed);
        if (failed)
            EXPECT_EQ(link.WorkAnalogInputRegister(), inputBefore);
        else
            EXPECT_EQ(*link.WorkAnalogInputRegister()[0], NewVoltage);
        break;
    case Op::Holding03:
        EXPECT_EQ(link.bWorkHoldingInputRegisterIsRead, !failed);
        if (failed)
            EXPECT_EQ(link.WorkHoldingInputRegister(), holdingBefore);
        else
            EXPECT_EQ(*link.WorkHoldingInputRegister()[23], NewLampPower);
        break;
    case Op::Identity:
        EXPECT_EQ(link.bDeviceNameIsRead, !failed);
        EXPECT_EQ(link.sDeviceName(), failed ? "" : NewName);
        break;
    case Op::Write06:
        EXPECT_EQ(DeviceModbusAutoOffTimeIfDisconnected_Sec.IsPending(),
                  c.fault.outcome == Outcome::Fails);
        break;
    }
    std::uint16_t value = 0;
    ASSERT_TRUE(NominalLampPower_Wt.GetValue(value));
    EXPECT_EQ(value, lampPowerBefore) << "no cell changes outside a pass";

    if (c.fault.late)
        keepTheLineBusyUntilTheLateReplyIsPast(c.op);

    // At most this one request is lost: the next pass is good and shows the ballast's values.
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_TRUE(link.bConnectStatus);
    EXPECT_FALSE(link.bErrorStatus);
    if (c.op == Op::Write06 && c.fault.outcome == Outcome::Refused)
        EXPECT_EQ(codeOf(link.Status()), failure(c.op)) << "the refusal stays readable";
    else
        EXPECT_EQ(link.Status(), black(StatusCode::DataReceived));
    ASSERT_TRUE(ACVoltage_V.GetValue(value));
    EXPECT_EQ(value, NewVoltage);
    ASSERT_TRUE(NominalLampPower_Wt.GetValue(value));
    EXPECT_EQ(value, NewLampPower);
    if (c.op == Op::Identity) {
        EXPECT_EQ(link.sDeviceName(), NewName);
    }

    if (c.op != Op::Write06)
        return;
    // A held-back write goes out in the pass after the good one; a refused one never.
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_FALSE(DeviceModbusAutoOffTimeIfDisconnected_Sec.IsPending());
    const auto writes = acceptedWrites();
    const auto sent =
        std::count(writes.begin(), writes.end(), "40035 " + std::to_string(WrittenValue));
    const int expected = c.fault.outcome == Outcome::Refused ? 0
                         : c.fault.outcome == Outcome::Tolerated
                             ? 1
                             : (c.fault.carriedOut ? 1 : 0) + 1; // sent again: its answer was lost
    EXPECT_EQ(sent, expected) << testing::PrintToString(writes);
    if (c.fault.outcome != Outcome::Refused) {
        EXPECT_EQ(simRegister(40035), WrittenValue);
        ASSERT_TRUE(DeviceModbusAutoOffTimeIfDisconnected_Sec.GetValue(value));
        EXPECT_EQ(value, WrittenValue);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrix, testing::ValuesIn(matrix()),
                         [](const testing::TestParamInfo<MatrixCase> &info) {
                             return std::string(simLineName(info.param.line)) + "_" +
                                    opName(info.param.op) + "_" + info.param.fault.name;
                         });

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The device link through both kinds of Ethernet gateway, against the simulator listening on
// loopback: passes, writes and the identity go through; a dropped connection is a lost line
// that a new connect brings back; the frame tap shows the bytes as they were on the wire. And
// connecting: refused, out of reach and unknown host told apart, each within its bound, and a
// disconnect from another thread cuts a connect short.
#include "devlinkSimFixture.h"
#include "link/ExchangePass.h"
#include "link/FrameLog.h"
#include "link/RtuCodec.h"
#include "tests/support/LoopbackPorts.h"
#include "tests/support/StatusCodes.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;

const LinkStatus GoodNews = black(StatusCode::DataReceived);

class NetworkLink : public LinkToSim, public testing::WithParamInterface<SimLine>
{
protected:
    NetworkLink()
        : LinkToSim({"--no-jitter"}, 9600, GetParam())
    {}

    void SetUp() override
    {
        LinkToSim::SetUp();
        link.ConnectionTimeout = 1000;
    }
};

TEST_P(NetworkLink, PassesWritesAndIdentityGoThrough)
{
    command("name NET-BALLAST");
    command("set 40024 321");
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_EQ(link.Status(), GoodNews);
    EXPECT_EQ(link.sDeviceName(), "NET-BALLAST");
    EXPECT_EQ(*link.WorkHoldingInputRegister()[23], 321);

    DeviceModbusAutoOffTimeIfDisconnected_Sec.PutValue(444);
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_FALSE(DeviceModbusAutoOffTimeIfDisconnected_Sec.IsPending());
    EXPECT_THAT(acceptedWrites(), testing::ElementsAre("40035 444"));
    EXPECT_EQ(link.TXPackets, link.RXPackets) << "no request failed";
}

TEST_P(NetworkLink, ADroppedConnectionIsALostLineThatAConnectBringsBack)
{
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_FALSE(link.LineLost());
    command("unplug"); // the gateway drops the connection and listens again at once

    link.ReadWorkHoldingRegisters();
    EXPECT_FALSE(link.bWorkHoldingInputRegisterIsRead);
    EXPECT_TRUE(link.LineLost());
    EXPECT_EQ(codeOf(link.Status()), red(StatusCode::HoldingRegistersNotRead));

    reconnectLikeTheConnectButton();
    EXPECT_FALSE(link.LineLost());
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    EXPECT_EQ(link.Status(), GoodNews);
}

TEST_P(NetworkLink, TheTapShowsTheFramesAsOnTheWire)
{
    FrameLog log;
    link.setFrameObserver(&log);
    link.ReadWorkAnalogInputRegisters();
    link.setFrameObserver(nullptr);
    ASSERT_TRUE(link.bWorkAnalogInputRegisterIsRead);

    const auto frames = log.framesAfter(0, 10);
    ASSERT_EQ(frames.size(), 2u);
    const LineFrame &request = *frames[0];
    const LineFrame &answer = *frames[1];
    EXPECT_EQ(request.direction, LineFrame::Direction::Sent);
    EXPECT_EQ(request.slave, 100);
    EXPECT_EQ(request.function, Rtu::ReadInputRegisters);
    EXPECT_EQ(request.count, 42);
    EXPECT_EQ(answer.outcome, LineFrame::Outcome::Answer);
    EXPECT_EQ(answer.values.size(), 42u);
    if (GetParam() == SimLine::Mbap) {
        // Transaction id, protocol 0, length 6, unit 100, then the request's PDU; no CRC.
        ASSERT_EQ(request.bytes.size(), 12u);
        EXPECT_THAT(std::vector<std::uint8_t>(request.bytes.begin() + 2, request.bytes.end()),
                    testing::ElementsAre(0, 0, 0, 6, 100, 4, 0, 0, 0, 42));
        EXPECT_EQ(request.crc, LineFrame::Crc::None);
        EXPECT_EQ(answer.bytes.size(), 6u + 3u + 84u);
        EXPECT_EQ(answer.crc, LineFrame::Crc::None);
    } else {
        EXPECT_EQ(request.bytes, Rtu::buildReadRequest(100, Rtu::ReadInputRegisters, 0, 42));
        EXPECT_EQ(answer.bytes.size(), 5u + 84u);
        EXPECT_EQ(answer.crc, LineFrame::Crc::Good);
    }
}

INSTANTIATE_TEST_SUITE_P(Gateways, NetworkLink, testing::Values(SimLine::Tcp, SimLine::Mbap),
                         [](const testing::TestParamInfo<SimLine> &info) {
                             return std::string(simLineName(info.param));
                         });

TEST(NetworkConnect, RefusedOutOfReachUnknownAndMalformedAreToldApart)
{
    const BlackHole blackHole;
    struct Case
    {
        std::string port;
        int systemError; // 1: any negative getaddrinfo() code
        const char *says;
    };
    const std::vector<Case> cases{
        {closedPortAddress("tcp"), ECONNREFUSED, "refused the connection"},
        {closedPortAddress("mbap"), ECONNREFUSED, "refused the connection"},
        {blackHole.address("tcp"), ETIMEDOUT, "cannot be reached: no answer within 300 ms"},
        {blackHole.address("mbap"), ETIMEDOUT, "cannot be reached"},
        {"mbap://no-such-gateway.invalid", 1, "host no-such-gateway.invalid unknown"},
        {"tcp://127.0.0.1", EINVAL, "needs its port"},
        {"mbap://[::1:502", EINVAL, "no closing bracket"},
        {"udp://127.0.0.1:502", EINVAL, "unknown kind of address"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.port);
        ModbusClient client;
        client.SerialPort = c.port;
        client.ConnectTimeout = 300;
        try {
            client.Connect();
            ADD_FAILURE() << "connected";
        } catch (const ModbusError &e) {
            EXPECT_EQ(e.kind(), ModbusError::Kind::Open);
            if (c.systemError == 1)
                EXPECT_LT(e.systemError(), 0);
            else
                EXPECT_EQ(e.systemError(), c.systemError);
            EXPECT_THAT(e.what(), testing::HasSubstr(c.says));
        }
        EXPECT_FALSE(client.Connected());
    }
}

TEST(NetworkConnect, ADisconnectFromAnotherThreadCutsAConnectShort)
{
    const BlackHole blackHole;
    ModbusClient client;
    client.SerialPort = blackHole.address();
    client.ConnectTimeout = 60000;
    std::atomic<bool> done{false};
    std::atomic<int> kind{-1};
    std::thread connecting([&] {
        try {
            client.Connect();
        } catch (const ModbusError &e) {
            kind = static_cast<int>(e.kind());
        }
        done = true;
    });
    // A disconnect that comes before the connect has begun cancels nothing yet: repeat it.
    EXPECT_TRUE(waitUntil(
        [&] {
            client.Disconnect();
            return done.load();
        },
        10s, 20ms));
    connecting.join();
    EXPECT_EQ(kind, static_cast<int>(ModbusError::Kind::Cancelled));
    EXPECT_FALSE(client.Connected());
}

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A gateway that babbles without end, with noise or with frames nobody asked for: while it lasts
// each request fails as a line fault within its bounds instead of reading for as long as the
// babble goes on, what one exchange keeps stays within a few frames, and once the gateway is
// quiet again the next request is answered.
#include "link/FrameLog.h"
#include "link/MbapCodec.h"
#include "link/ModbusClient.h"
#include "link/RtuCodec.h"
#include "tests/support/BabblingGateway.h"
#include "tests/support/SimProcess.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>

#include <future>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t Marker = 0xDEAD; // in every register of a babbled answer

struct Babble
{
    SimLine line;
    std::string name;
    std::vector<std::uint8_t> pattern;
};

void PrintTo(const Babble &b, std::ostream *out)
{
    *out << simLineName(b.line) << " " << b.name;
}

std::vector<Babble> babbles()
{
    // The very answer the test asks for, but from slave 7 or for another transaction.
    const std::vector<std::uint16_t> values(42, Marker);
    const auto otherSlave = Rtu::buildReadReply(7, Rtu::ReadInputRegisters, values);
    const auto otherTransaction =
        Mbap::fromRtu(0xBEEF, Rtu::buildReadReply(100, Rtu::ReadInputRegisters, values));
    return {
        {SimLine::Tcp, "Zeros", {0}},
        {SimLine::Mbap, "Zeros", {0}},
        {SimLine::Tcp, "OtherSlavesAnswers", otherSlave},
        {SimLine::Mbap, "OtherTransactionsAnswers", otherTransaction},
    };
}

// What one exchange may keep: a reply's worth of frames and one read behind it.
constexpr std::size_t KeptPerExchange = 2048;

class GatewayBabbling : public testing::TestWithParam<Babble>
{
protected:
    void SetUp() override
    {
        client.SerialPort = gateway.address();
        client.UnitIdentifier = 100;
        client.ConnectionTimeout = 300;
        client.NumberOfRetries = 0;
        client.Connect();
        client.setFrameObserver(&log);
    }

    void TearDown() override { client.setFrameObserver(nullptr); }

    // The request's outcome, or a failure if it is still reading after a bound far beyond its
    // own: then the gateway is quieted so that it can end.
    std::optional<ModbusError> failureOfARead()
    {
        auto request = std::async(std::launch::async, [this]() -> std::optional<ModbusError> {
            try {
                const auto values = client.ReadInputRegisters(0, 42);
                EXPECT_THAT(values, testing::Not(testing::Contains(Marker)));
                return std::nullopt;
            } catch (const ModbusError &e) {
                return e;
            }
        });
        if (request.wait_for(20s) != std::future_status::ready) {
            ADD_FAILURE() << "the request is still reading the babble after 20 s";
            gateway.quiet();
        }
        return request.get();
    }

    SimProcess sim{GetParam().line, {"--no-jitter"}};
    BabblingGateway gateway{sim.path()};
    ModbusClient client;
    FrameLog log;
};

TEST_P(GatewayBabbling, RequestsFailInTheirBoundsNothingGrowsAndTheNextOneIsAnswered)
{
    ASSERT_EQ(client.ReadInputRegisters(0, 42).size(), 42u);

    gateway.babble(GetParam().pattern);
    // The babble fills the socket's buffers first; the requests then read through it.
    ASSERT_TRUE(waitUntil([&] { return gateway.babbled() > 100'000; }, 20s));
    for (int request = 0; request < 3; ++request) {
        SCOPED_TRACE(request);
        const auto failure = failureOfARead();
        ASSERT_TRUE(failure.has_value()) << "a babble was taken for the answer";
        EXPECT_THAT(failure->kind(),
                    testing::AnyOf(ModbusError::Kind::BadReply, ModbusError::Kind::Timeout))
            << failure->what();
    }
    EXPECT_GT(gateway.babbled(), 4'000'000u) << "the requests read little of the babble";
    for (const auto &frame : log.framesAfter(0, 1000))
        EXPECT_LE(frame->bytes.size(), KeptPerExchange) << outcomeName(frame->outcome);

    // Once the babble stops, what is still in the sockets' buffers is read through and the
    // line answers again: within a few requests (one when the machine is fast, more under a
    // sanitizer, when megabytes may still be queued).
    gateway.quiet();
    std::optional<ModbusError> failure = failureOfARead();
    for (int request = 0; failure && request < 20; ++request)
        failure = failureOfARead();
    EXPECT_FALSE(failure.has_value()) << failure->what();
}

INSTANTIATE_TEST_SUITE_P(Babbles, GatewayBabbling, testing::ValuesIn(babbles()),
                         [](const testing::TestParamInfo<Babble> &info) {
                             return std::string(simLineName(info.param.line)) + "_" +
                                    info.param.name;
                         });

} // namespace
} // namespace Project2::Test

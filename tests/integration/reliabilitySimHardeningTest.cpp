// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Requests shaped like the known Modbus overflows, sent over the line to the running simulator:
// each is refused with an exception or, when it is no frame at all, met with silence; the
// simulator never crashes (its ASan build aborts on the first bad access) and answers a normal
// request right after.
#include "link/RtuCodec.h"
#include "link/SerialLine.h"
#include "tests/support/SimProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr std::uint8_t Slave = 100;

Bytes sealed(Bytes body)
{
    Rtu::appendCrc(body);
    return body;
}

Bytes writeMultiple(std::uint8_t function, std::uint16_t address, std::uint16_t count,
                    std::uint8_t byteCount, std::size_t dataBytes)
{
    Bytes body{Slave,
               function,
               static_cast<std::uint8_t>(address >> 8),
               static_cast<std::uint8_t>(address),
               static_cast<std::uint8_t>(count >> 8),
               static_cast<std::uint8_t>(count),
               byteCount};
    body.resize(body.size() + dataBytes, 0xA5);
    return sealed(body);
}

struct OverflowCase
{
    const char *name;
    Bytes frame;
    std::optional<std::uint8_t> exception; // nullopt: no frame, so no answer

    friend void PrintTo(const OverflowCase &c, std::ostream *out) { *out << c.name; }
};

std::vector<OverflowCase> cases()
{
    using Rtu::buildReadRequest;
    return {
        {"HugeCount", buildReadRequest(Slave, 0x03, 0, 0xFFFF), 3},
        {"CountJustAboveTheLimit", buildReadRequest(Slave, 0x04, 0, 126), 3},
        {"CountWhoseByteCountOverflowsAByte", buildReadRequest(Slave, 0x03, 0, 128), 3},
        {"MaximumCountPastTheEnd", buildReadRequest(Slave, 0x03, 0, 125), 2},
        {"AddressPastTheEnd", buildReadRequest(Slave, 0x04, 100, 1), 2},
        {"RangeWrappingPastFFFF", buildReadRequest(Slave, 0x04, 0xFFFF, 125), 2},
        {"RangeEndingPastTheEnd", buildReadRequest(Slave, 0x03, 40, 10), 2},
        {"WriteAtTheTopAddress", Rtu::buildWriteSingleRequest(Slave, 0xFFFF, 1), 2},
        {"WriteMultipleByteCountAboveTheData", writeMultiple(0x10, 0, 123, 246, 2), 1},
        {"WriteMultipleByteCountBelowTheData", writeMultiple(0x10, 0, 2, 1, 4), 1},
        {"WriteMultipleHugeCount", writeMultiple(0x10, 0, 0xFFFF, 0xFF, 0), 1},
        {"WriteMultipleLargestFrame", writeMultiple(0x10, 0, 123, 246, 246), 1},
        {"WriteCoilsWrongByteCount", writeMultiple(0x0F, 0, 2000, 0xFF, 1), 1},
        {"ReadWriteMultiple", sealed({Slave, 0x17, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF}), 1},
        {"DeviceIdentification", sealed({Slave, 0x2B, 0x0E, 0xFF, 0xFF}), 1},
        {"FunctionWithTheExceptionFlag", sealed({Slave, 0x83, 0, 0, 0, 1}), 1},
        {"TooShortForAFrame", sealed({Slave}), std::nullopt},
        {"LongerThanAnyFrame", sealed(Bytes(300, Slave)), std::nullopt},
        {"OneKilobyteOfNoise", Bytes(1024, 0xFF), std::nullopt},
    };
}

class SimHardening : public testing::TestWithParam<OverflowCase>
{
protected:
    void SetUp() override { line.open(sim.path(), LineSettings{9600}); }

    // Sends one frame after the line's rest and collects what comes back until it falls silent.
    Bytes exchange(const Bytes &frame, std::chrono::milliseconds wait)
    {
        std::this_thread::sleep_for(10ms); // t3.5 at the simulator's 9600 baud, and then some
        line.discardInput();
        line.writeAll(frame);
        line.drainOutput();
        Bytes reply;
        if (!line.waitForInput(Clock::now() + wait))
            return reply;
        do
            line.readAvailable(reply);
        while (line.waitForInput(Clock::now() + 20ms));
        return reply;
    }

    SimProcess sim{{"--no-jitter"}};
    SerialLine line;
};

TEST_P(SimHardening, IsRefusedOrIgnoredAndTheBallastAnswersOnAfterwards)
{
    const OverflowCase &c = GetParam();
    const Bytes reply = exchange(c.frame, c.exception ? 1000ms : 200ms);
    if (c.exception) {
        ASSERT_EQ(reply.size(), Rtu::ExceptionReplyLength) << "no exception reply";
        EXPECT_TRUE(Rtu::crcOk(reply));
        EXPECT_EQ(reply[0], Slave);
        EXPECT_EQ(reply[1], c.frame[1] | Rtu::ExceptionFlag);
        EXPECT_EQ(reply[2], *c.exception);
    } else {
        EXPECT_TRUE(reply.empty()) << reply.size() << " bytes answered to no frame";
    }

    const Bytes normal = exchange(Rtu::buildReadRequest(Slave, 0x03, 0, 46), 1000ms);
    EXPECT_EQ(Rtu::parseReadReply(normal, Slave, 0x03, 46).size(), 46u);
    EXPECT_TRUE(sim.running());
    EXPECT_EQ(sim.command("stats").rfind("ok", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Requests, SimHardening, testing::ValuesIn(cases()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A user keeps changing a setting while every kind of line fault hits 1 % of the replies: the
// ballast must get every value whose acknowledgement came back, never a value after a newer
// one, and end with the last value put.
#include "devlinkSimFixture.h"
#include "link/ExchangeLoop.h"
#include "link/ExchangePass.h"
#include "reliabilityWriteLog.h"
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;

constexpr int TimeoutMs = 50;

// Faults that spoil the answer to a write the ballast has already carried out: the only ones
// after which the same value may rightly go out a second time.
long spoiledAnswers(const std::string &stats)
{
    long total = 0;
    for (const char *kind :
         {"crc", "short", "wrong-id", "wrong-function", "echo", "late", "noise", "trailing"}) {
        const std::string key = std::string(" ") + kind + "=";
        std::string text = " " + stats.substr(stats.find('(') + 1);
        const auto at = text.find(key);
        if (at != std::string::npos)
            total += std::strtol(text.c_str() + at + key.size(), nullptr, 10);
    }
    return total;
}

class WritesUnderFaults : public LinkToSim
{
protected:
    void SetUp() override
    {
        LinkToSim::SetUp();
        link.ConnectionTimeout = TimeoutMs;
        for (const std::string kind :
             {"crc", "noise", "short", "trailing", "wrong-id", "wrong-function", "bytecount-short",
              "bytecount-long", "echo", "drop", "exception 4", "late 100"})
            command("fault " + kind + " 0.01");
    }
};

TEST_F(WritesUnderFaults, NoWriteLostNoneOutOfOrderAndTheLastOneStays)
{
    VexoDataClass &cell = DeviceModbusAutoOffTimeIfDisconnected_Sec; // 30..512, always taken
    ExchangeLoop loop(link, 1ms);
    loop.start();
    ASSERT_TRUE(waitUntil([&] { return loop.completedPasses() > 2; }));
    acceptedWrites();

    WriteLogJudge judge;
    std::mt19937 random(7);
    constexpr int Values = 300;
    for (int i = 0; i < Values; ++i) {
        const auto value = static_cast<std::uint16_t>(30 + i);
        judge.put({value, false});
        cell.PutValue(value);
        if (random() % 3 == 0) {
            ASSERT_TRUE(waitUntil([&] { return !cell.IsPending(); }, 10s)) << "value " << value;
            judge.settle(judge.puts() - 1);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        }
    }

    command("fault clear");
    ASSERT_TRUE(waitUntil([&] { return !cell.IsPending(); }, 10s));
    loop.stop();

    for (const std::string &write : acceptedWrites()) {
        ASSERT_EQ(write.rfind("40035 ", 0), 0u) << write;
        judge.accepted(static_cast<std::uint16_t>(std::stoi(write.substr(6))));
    }
    const WriteLogVerdict verdict = judge.finish();
    const std::string stats = command("stats");
    std::cout << "values put " << Values << ", reached the ballast " << verdict.delivered
              << ", sent again after a lost answer " << verdict.resent << "; " << stats << "\n";
    EXPECT_TRUE(verdict.clean()) << testing::PrintToString(verdict.problems);
    EXPECT_LE(static_cast<long>(verdict.resent), spoiledAnswers(stats));
    EXPECT_GT(link.TXPackets - link.RXPackets, 0u) << "the faults hit nothing";
    EXPECT_EQ(simRegister(40035), 30 + Values - 1);
    std::uint16_t value = 0;
    EXPECT_TRUE(waitUntil(
        [&] { return RunExchangePass(link) == PassEnd::Completed && cell.GetValue(value); }));
    EXPECT_EQ(value, 30 + Values - 1);
}

} // namespace
} // namespace Project2::Test

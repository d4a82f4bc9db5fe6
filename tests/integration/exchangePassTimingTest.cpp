// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long a healthy pass takes when the simulator answers at the pace of a real line. Prints
// the figure; asserts nothing about time (speed targets live in the benchmarks).
#include "devlinkSimFixture.h"
#include "link/ExchangePass.h"

#include <chrono>
#include <iostream>

namespace Project2::Test {
namespace {

class PassTiming : public LinkToSim, public testing::WithParamInterface<int>
{
protected:
    PassTiming()
        : LinkToSim({"--line-timing", "--baud", std::to_string(GetParam())}, GetParam())
    {}
};

TEST_P(PassTiming, HealthyPassAtLineSpeed)
{
    // Long enough for the slowest reply at the slowest rate measured here.
    link.ConnectionTimeout = 500;
    ASSERT_EQ(RunExchangePass(link), PassEnd::Completed); // identity reads: not a usual pass
    ASSERT_TRUE(link.bConnectStatus);

    constexpr int passes = 10;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < passes; ++i)
        ASSERT_EQ(RunExchangePass(link), PassEnd::Completed);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(link.bConnectStatus);
    EXPECT_EQ(link.TXPackets, link.RXPackets);

    const double ms = std::chrono::duration<double, std::milli>(elapsed).count() / passes;
    std::cout << "exchange pass at " << GetParam() << " baud: " << ms << " ms (two block reads)\n";
    RecordProperty("pass_ms", std::to_string(ms));
}

INSTANTIATE_TEST_SUITE_P(Baud, PassTiming, testing::Values(9600, 115200));

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame tap on the real client over a pty against vexo-sim: each fault the simulator
// injects comes out of the tap decoded as what it is, from the bytes as they were heard.
#include "link/FrameLog.h"
#include "link/ModbusClient.h"
#include "link/RtuCodec.h"
#include "tests/support/SimProcess.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Project2::Test {
namespace {

using Outcome = LineFrame::Outcome;

class FrameTap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        client.SerialPort = sim.path();
        client.UnitIdentifier = 100;
        client.ConnectionTimeout = 150;
        client.NumberOfRetries = 0;
        client.setFrameObserver(&log);
        client.Connect();
    }

    // The frames captured by one read, failures swallowed.
    std::vector<LineFrame> readOnce()
    {
        const auto before = log.lastSequence();
        try {
            client.ReadInputRegisters(0, 2);
        } catch (const ModbusError &) {
        }
        std::vector<LineFrame> frames;
        for (const auto &f : log.framesAfter(before, 100))
            frames.push_back(*f);
        return frames;
    }

    Outcome outcomeOfRead()
    {
        const auto frames = readOnce();
        EXPECT_GE(frames.size(), 2u);
        return frames.empty() ? Outcome::Request : frames.back().outcome;
    }

    SimProcess sim;
    FrameLog log;
    ModbusClient client;
};

TEST_F(FrameTap, EachInjectedFaultIsDecodedAsWhatItIs)
{
    auto frames = readOnce();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].outcome, Outcome::Request);
    EXPECT_EQ(frames[0].bytes, Rtu::buildReadRequest(100, Rtu::ReadInputRegisters, 0, 2));
    EXPECT_EQ(frames[1].outcome, Outcome::Answer);
    EXPECT_EQ(frames[1].values.size(), 2u);
    EXPECT_GT(frames[1].responseTime.count(), 0);
    EXPECT_GE(frames[1].sincePrevious.count(), 0);
    EXPECT_LE(frames[0].monotonic, frames[1].monotonic);

    ASSERT_EQ(sim.command("fault crc next 1"), "ok");
    EXPECT_EQ(outcomeOfRead(), Outcome::BadCrc);
    ASSERT_EQ(sim.command("fault exception next 1 2"), "ok");
    frames = readOnce();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().outcome, Outcome::Exception);
    EXPECT_EQ(frames.back().exceptionName, "illegal data address");
    ASSERT_EQ(sim.command("fault noise next 1"), "ok");
    frames = readOnce();
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(frames.back().noise);

    // Bytes on the line between frames are kept and shown, not silently flushed.
    ASSERT_EQ(sim.command("noise 6").rfind("ok", 0), 0u);
    frames = readOnce();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().direction, LineFrame::Direction::Stale);
    EXPECT_EQ(frames.front().outcome, Outcome::Late);
    EXPECT_EQ(frames.front().bytes.size(), 6u);

    // A reply held back past the timeout: no answer, and the reply shows up later, on its own
    // as late or, when it came together with the next answer, as noise in front of it.
    ASSERT_EQ(sim.command("fault late next 1 400"), "ok");
    EXPECT_EQ(outcomeOfRead(), Outcome::NoAnswer);
    const bool lateSeen = waitUntil([&] {
        const auto more = readOnce();
        return std::any_of(more.begin(), more.end(), [](const LineFrame &f) {
            return f.outcome == Outcome::Late || (f.outcome == Outcome::Answer && f.noise);
        });
    });
    EXPECT_TRUE(lateSeen);

    const LineStatistics s = log.statistics();
    EXPECT_GE(s.requests, 6u);
    EXPECT_EQ(s.badCrc, 1u);
    EXPECT_EQ(s.exceptions, 1u);
    EXPECT_GE(s.noAnswer, 1u);
    EXPECT_GE(s.late, 1u);
    EXPECT_GT(s.worstResponse.count(), 0);
}

TEST_F(FrameTap, WithoutAnObserverNothingIsCapturedAndReconnectRestartsTheCounts)
{
    readOnce();
    client.setFrameObserver(nullptr);
    const auto before = log.lastSequence();
    client.ReadInputRegisters(0, 2);
    EXPECT_EQ(log.lastSequence(), before);

    client.setFrameObserver(&log);
    client.Disconnect();
    client.Connect();
    EXPECT_EQ(log.statistics().requests, 0u);
}

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The finder over a real pty against vexo-sim --strict-line, which hears a master only at its
// own rate and stop bits: the ballast is found where the connection panel would not look, and
// what is heard when nothing can be read is reported as such.
#include "link/DeviceFinder.h"
#include "link/FrameLog.h"
#include "sim/MasterSettings.h"
#include "tests/support/PtyPair.h"
#include "tests/support/SimProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace Project2::Test {
namespace {

using Advice = FinderReport::Advice;

// Runs the finder until it has found one device (then stops it) or has run out of probes.
FinderReport findFirst(const std::string &port, ProbePlanner::Options options = {},
                       FrameObserver *forward = nullptr)
{
    std::stop_source stop;
    DeviceFinder finder(port, options, forward);
    return finder.run(stop.get_token(), {}, [&](const FoundDevice &) { stop.request_stop(); });
}

ProbePlanner::Options factoryAddressOnly()
{
    ProbePlanner::Options o;
    o.everyAddress = false;
    return o;
}

// What the simulator relies on: a pty keeps the rate and stop bits a master programs, and the
// kernel drops the parity.
TEST(FinderLine, APtyKeepsTheMastersRateAndStopBitsButNotItsParity)
{
    PtyPair line;
    const int fd = ::open(line.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    applyLineSettings(fd, LineSettings{14400, SerialParity::Even, SerialStopBits::Two});
    const auto seen = Sim::masterSettings(fd);
    ::close(fd);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->baud, 14400);
    EXPECT_EQ(seen->stopBits, SerialStopBits::Two);
    EXPECT_EQ(seen->parity, SerialParity::None);
    EXPECT_TRUE(Sim::hearsMaster({14400, SerialParity::Odd, SerialStopBits::Two}, *seen));
    EXPECT_FALSE(Sim::hearsMaster({14400, SerialParity::None, SerialStopBits::One}, *seen));
    EXPECT_FALSE(Sim::hearsMaster({19200, SerialParity::None, SerialStopBits::Two}, *seen));
}

TEST(FinderLine, FindsABallastAtARateAndFramingThePanelDoesNotShow)
{
    SimProcess sim({"--strict-line", "--baud", "28800", "--stop-bits", "2", "--name", "UVB-800 X"});
    FrameLog log;
    const FinderReport report = findFirst(sim.path(), {}, &log);
    ASSERT_EQ(report.devices.size(), 1u) << report.portError;
    const FoundDevice &d = report.devices[0];
    EXPECT_EQ(framingText(d.line), "28800 8N2");
    EXPECT_EQ(d.address, 100);
    EXPECT_EQ(d.typeName, "UVB-800 X");
    EXPECT_FALSE(d.exceptionAnswer);
    EXPECT_EQ(report.advice(), Advice::None);
    // Every probe went through the client's tap.
    EXPECT_GE(log.statistics().requests, 1u);
    EXPECT_GE(log.lastSequence(), report.probes);
    EXPECT_NE(sim.command("stats").find(" gap-violations=0 "), std::string::npos);
}

TEST(FinderLine, FindsABallastAtAnotherAddressByTheSweep)
{
    SimProcess sim({"--strict-line", "--address", "23"});
    const FinderReport report = findFirst(sim.path());
    ASSERT_EQ(report.devices.size(), 1u);
    EXPECT_EQ(framingText(report.devices[0].line), "9600 8N1");
    EXPECT_EQ(report.devices[0].address, 23);
    EXPECT_EQ(report.probes, 44u + 23u); // every setting at 100, then 1..23 at 9600 8N1
}

TEST(FinderLine, ABallastAnsweringWithAnExceptionIsStillFound)
{
    SimProcess sim({"--strict-line", "--baud", "57600", "--fault", "exception 2 1"});
    const FinderReport report = findFirst(sim.path());
    ASSERT_EQ(report.devices.size(), 1u);
    EXPECT_EQ(framingText(report.devices[0].line), "57600 8N1");
    EXPECT_TRUE(report.devices[0].exceptionAnswer);
}

TEST(FinderLine, CorruptAnswersAreReportedAsADeviceAtOtherSettingsNotAsNothing)
{
    SimProcess sim({"--strict-line", "--baud", "19200", "--fault", "crc 1"});
    const FinderReport report = findFirst(sim.path(), factoryAddressOnly());
    EXPECT_TRUE(report.devices.empty());
    ASSERT_FALSE(report.garbageAt.empty());
    EXPECT_EQ(report.garbageAt.front().baud, 19200);
    EXPECT_EQ(report.advice(), Advice::WrongSettings);
    EXPECT_EQ(report.probes, 44u);
}

TEST(FinderLine, SilenceEverywhereAdvisesTheWiring)
{
    PtyPair line;
    const FinderReport report = findFirst(line.slavePath(), factoryAddressOnly());
    EXPECT_TRUE(report.devices.empty());
    EXPECT_TRUE(report.garbageAt.empty());
    EXPECT_FALSE(report.echo);
    EXPECT_EQ(report.advice(), Advice::CheckWiring);
}

// An adapter with its echo on: every request comes straight back.
TEST(FinderLine, AnEchoingAdapterIsNamedAndNotTakenForADevice)
{
    PtyPair line;
    std::jthread echo([&line](std::stop_token stop) {
        std::uint8_t buffer[256];
        while (!stop.stop_requested()) {
            pollfd p{line.master(), POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                const ssize_t n = ::read(line.master(), buffer, sizeof buffer);
                if (n > 0)
                    line.write(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
            }
        }
    });
    const FinderReport report = findFirst(line.slavePath(), factoryAddressOnly());
    EXPECT_TRUE(report.devices.empty());
    EXPECT_TRUE(report.echo);
    EXPECT_TRUE(report.garbageAt.empty());
    EXPECT_EQ(report.advice(), Advice::EchoOnly);
}

TEST(FinderLine, AStopEndsTheSearchWithinTheProbeInFlight)
{
    PtyPair line;
    std::stop_source stop;
    DeviceFinder finder(line.slavePath());
    std::size_t progressCalls = 0;
    const FinderReport report = finder.run(stop.get_token(), [&](const FinderProgress &p) {
        ++progressCalls;
        EXPECT_GT(p.timeLeft.count(), 0);
        EXPECT_EQ(p.total, 44u + 44u * 246u);
        if (progressCalls == 2)
            stop.request_stop();
    });
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.probes, 2u); // the second probe was cut short, no third began
}

// Nothing answers at the rate the user pinned: the time left, reckoned anew before each probe at
// the pace the probes keep, adds up with the time gone by to the search's real length, and runs
// down to nothing.
TEST(FinderLine, TheTimeLeftFollowsTheSearchAsItGoes)
{
    SimProcess sim({"--strict-line", "--baud", "38400", "--address", "5"});
    ProbePlanner::Options options;
    options.onlyRate = 9600;
    options.firstAddress = 1;
    options.lastAddress = 12;
    DeviceFinder finder(sim.path(), options);
    std::vector<FinderProgress> seen;
    const FinderReport report = finder.run(std::stop_source().get_token(),
                                           [&](const FinderProgress &p) { seen.push_back(p); });
    EXPECT_TRUE(report.devices.empty());
    ASSERT_EQ(seen.size(), 4u * 12u);
    EXPECT_EQ(seen.front().total, 48u);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].done, i);
        EXPECT_LE(seen[i].timeLeft, seen[i - 1].timeLeft + seen[i - 1].timeLeft / 2) << i;
    }
    const auto whole = report.elapsed.count();
    for (std::size_t i = 8; i < seen.size(); i += 8) {
        const auto foreseen = (seen[i].elapsed + seen[i].timeLeft).count();
        EXPECT_GT(foreseen, whole / 2) << i;
        EXPECT_LT(foreseen, whole * 2) << i;
    }
    EXPECT_LT(seen.back().timeLeft.count(), whole / 8);
}

TEST(FinderLine, APortThatCannotBeOpenedIsSaid)
{
    const FinderReport report = findFirst("/nonexistent/ttyUSB9", factoryAddressOnly());
    EXPECT_FALSE(report.portError.empty());
    EXPECT_EQ(report.probes, 0u);
}

} // namespace
} // namespace Project2::Test

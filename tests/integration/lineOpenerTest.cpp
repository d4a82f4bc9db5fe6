// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one way onto a line: what the system answered, told as a code with the link's own words,
// for serial paths and gateways alike; and an open line set to its endpoint.
#include "link/LineOpener.h"
#include "link/Bus.h"
#include "link/LinkTiming.h"
#include "tests/support/LoopbackPorts.h"
#include "tests/support/PtyPair.h"
#include "tests/support/WaitUntil.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace Project2 {
namespace {

using Failure = LineOpenFailure;

// A port held the way another program holds it: exclusive, and with the advisory lock that
// stops a copy run as root (which TIOCEXCL lets through).
class HeldPort
{
public:
    explicit HeldPort(const std::string &path)
        : mFd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {
        if (mFd < 0 || ::ioctl(mFd, TIOCEXCL) < 0 || ::flock(mFd, LOCK_EX | LOCK_NB) < 0)
            throw std::runtime_error("cannot hold " + path);
    }
    ~HeldPort() { ::close(mFd); }
    HeldPort(const HeldPort &) = delete;
    HeldPort &operator=(const HeldPort &) = delete;

private:
    int mFd;
};

TEST(LineOpener, EachFailureComesAsItsCodeWithTheLinksWords)
{
    Project2::Test::PtyPair pty;
    const HeldPort held(pty.slavePath());
    const Project2::Test::BlackHole blackHole;

    struct Case
    {
        std::string port;
        Failure failure;
        int systemError; // 1: any negative getaddrinfo() code
        const char *says;
    };
    const Case cases[] = {
        {pty.slavePath() + "-gone", Failure::NoSuchPort, ENOENT, "does not exist"},
        {"/dev/null", Failure::NotATerminal, ENOTTY, "not a serial port"},
        {pty.slavePath(), Failure::Busy, EBUSY, "busy"},
        {Project2::Test::closedPortAddress("tcp"), Failure::Refused, ECONNREFUSED,
         "refused the connection"},
        {Project2::Test::closedPortAddress("mbap"), Failure::Refused, ECONNREFUSED, "refused"},
        {blackHole.address("tcp"), Failure::TimedOut, ETIMEDOUT, "cannot be reached"},
        {"mbap://no-such-gateway.invalid", Failure::NameLookupFailed, 1,
         "host no-such-gateway.invalid unknown"},
        {"tcp://127.0.0.1", Failure::BadAddress, EINVAL, "needs its port"},
        {"udp://127.0.0.1:502", Failure::BadAddress, EINVAL, "unknown kind of address"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.port);
        Bus bus;
        bus.ConnectTimeout = 300;
        LineEndpoint endpoint;
        endpoint.port = c.port;
        const LineOpenResult result = LineOpener(bus).open(endpoint);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.failure, c.failure);
        if (c.systemError == 1)
            EXPECT_LT(result.systemError, 0);
        else
            EXPECT_EQ(result.systemError, c.systemError);
        EXPECT_THAT(result.detail, testing::HasSubstr(c.says));
        EXPECT_FALSE(bus.Connected());
    }
}

TEST(LineOpener, OpensTheCallersClientInPlaceWithTheEndpointsSettings)
{
    Project2::Test::PtyPair pty;
    Endpoint line;
    line.port = pty.slavePath();
    line.baud = 1200;
    line.address = 7;
    Bus bus;
    LineOpener opener(bus);
    const LineOpenResult result = opener.open(WithResponseTimeout(line, 0));
    ASSERT_TRUE(result) << result.detail;
    EXPECT_TRUE(bus.Connected());
    EXPECT_EQ(result.failure, Failure::None);
    EXPECT_TRUE(result.detail.empty());
    EXPECT_EQ(bus.SerialPort, pty.slavePath());
    EXPECT_EQ(bus.Baudrate, 1200);
    EXPECT_EQ(bus.UnitIdentifier, 7);
    EXPECT_EQ(bus.ConnectionTimeout, 2500); // the slow rate's wait, chosen as the window does

    // Whoever opens the same port next is told it is busy, and the open line stays as it is.
    Bus second;
    EXPECT_EQ(LineOpener(second).open(WithResponseTimeout(line, 0)).failure, Failure::Busy);
    EXPECT_TRUE(bus.Connected());

    // A timeout of one's own wins; a gateway's default is the network's.
    EXPECT_EQ(WithResponseTimeout(line, 80).responseTimeoutMs, 80);
    line.port = "mbap://192.0.2.1";
    EXPECT_EQ(WithResponseTimeout(line, 0).responseTimeoutMs, NetworkResponseTimeoutMs);
}

TEST(LineOpener, ADisconnectFromAnotherThreadEndsAnOpenAsCancelled)
{
    const Project2::Test::BlackHole blackHole;
    Bus bus;
    bus.ConnectTimeout = 60000;
    LineEndpoint endpoint;
    endpoint.port = blackHole.address("tcp");
    std::atomic<bool> done{false};
    LineOpenResult result;
    std::thread opening([&] {
        result = LineOpener(bus).open(endpoint);
        done = true;
    });
    // A disconnect that comes before the open has begun cancels nothing yet: repeat it.
    EXPECT_TRUE(Project2::Test::waitUntil(
        [&] {
            bus.Disconnect();
            return done.load();
        },
        std::chrono::seconds(10), std::chrono::milliseconds(20)));
    opening.join();
    EXPECT_EQ(result.failure, Failure::Cancelled);
    EXPECT_FALSE(bus.Connected());
}

} // namespace
} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The device link through both kinds of Ethernet gateway, against the simulator listening on
// loopback: passes, writes and the identity go through; a dropped connection is a lost line
// that a new connect brings back; the frame tap shows the bytes as they were on the wire. And
// connecting: refused, out of reach and unknown host told apart, each within its bound, and a
// disconnect from another thread cuts a connect short, a name lookup that hangs included.
#include "devlinkSimFixture.h"
#include "link/ExchangePass.h"
#include "link/FrameLog.h"
#include "link/RtuCodec.h"
#include "tests/support/LoopbackPorts.h"
#include "tests/support/StatusCodes.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>

#include <netdb.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;

// Compared as a whole LinkStatus, colour included, after passes that ran to their end.
const LinkStatus GoodNews = black(StatusCode::DataReceived);

// The parameter comes in through WithParamInterface and not TestWithParam, because LinkToSim
// already brings testing::Test and a second copy of that base would be ambiguous.
class NetworkLink : public LinkToSim, public testing::WithParamInterface<SimLine>
{
protected:
    // GetParam() is static and googletest sets the parameter before it constructs the fixture, so
    // it can be used here although LinkToSim is built before the WithParamInterface base.
    NetworkLink()
        : LinkToSim({"--no-jitter"}, 9600, GetParam())
    {}

    void SetUp() override
    {
        // The base goes first, so that the timeout set after it is the one that stays.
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
    // Holding registers are numbered from 40001, so the 40024 set above is found at index 40024 -
    // 40001 = 23.
    EXPECT_EQ(*link.WorkHoldingInputRegister()[23], 321);

    // PutValue() only marks the cell as pending; the next pass carries the value to the simulator
    // and clears the mark. The exact list of accepted writes also shows that the first pass wrote
    // nothing.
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

    // One direct read instead of a whole pass, so that the status checked below belongs to this
    // read.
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
    // The observer is attached for a single read, so the log holds that exchange alone. It has to
    // be taken off before the test ends: the link belongs to the fixture and outlives this local
    // log.
    link.setFrameObserver(&log);
    link.ReadWorkAnalogInputRegisters();
    link.setFrameObserver(nullptr);
    ASSERT_TRUE(link.bWorkAnalogInputRegisterIsRead);

    // The limit is above the two frames expected, so a surplus frame would show. The ASSERT on the
    // size guards the indexing after it.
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
        // The transaction id in the first two bytes is left out, as the test does not fix its
        // value. The length 6 counts what follows it: unit (1), function 4 (1), start 0 (2) and
        // count 42 (2).
        EXPECT_THAT(std::vector<std::uint8_t>(request.bytes.begin() + 2, request.bytes.end()),
                    testing::ElementsAre(0, 0, 0, 6, 100, 4, 0, 0, 0, 42));
        EXPECT_EQ(request.crc, LineFrame::Crc::None);
        // Six header bytes, then unit, function and byte count, then 42 registers of two bytes: 6
        // + 3 + 84 = 93.
        EXPECT_EQ(answer.bytes.size(), 6u + 3u + 84u);
        EXPECT_EQ(answer.crc, LineFrame::Crc::None);
    } else {
        // An RTU request has no field that changes from one exchange to the next, so the whole
        // frame can be compared. Its answer has slave, function, byte count and a two-byte CRC
        // around the 84 data bytes, 89 in all.
        EXPECT_EQ(request.bytes, Rtu::buildReadRequest(100, Rtu::ReadInputRegisters, 0, 42));
        EXPECT_EQ(answer.bytes.size(), 5u + 84u);
        EXPECT_EQ(answer.crc, LineFrame::Crc::Good);
    }
}

INSTANTIATE_TEST_SUITE_P(Gateways, NetworkLink, testing::Values(SimLine::Tcp, SimLine::Mbap),
                         [](const testing::TestParamInfo<SimLine> &info) {
                             // The text becomes the end of the test's name, so it must differ
                             // between parameters and hold only letters, digits and underscores.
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
        // The first black hole case expects this number in its message ("within 300 ms"); change
        // the two together.
        client.ConnectTimeout = 300;
        try {
            client.Connect();
            ADD_FAILURE() << "connected";
        } catch (const ModbusError &e) {
            EXPECT_EQ(e.kind(), ModbusError::Kind::Open);
            // The 1 is a marker, not an errno. Which code an unknown host gives depends on the
            // machine's resolver, so only the sign is checked: glibc's getaddrinfo() codes are
            // negative, errno values positive.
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
    // Far longer than the 10 s the test waits, so an end within that wait cannot be the connect's
    // own timeout.
    client.ConnectTimeout = 60000;
    std::atomic<bool> done{false};
    // Stays -1 if Connect() returns without an error, which then fails the check for Cancelled.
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
    // Reached even when the wait above fails, as that is an EXPECT: leaving with the thread
    // unjoined would call std::terminate.
    connecting.join();
    EXPECT_EQ(kind, static_cast<int>(ModbusError::Kind::Cancelled));
    EXPECT_FALSE(client.Connected());
}

// A name server that does not answer: every lookup hangs until the test lets them all go, with
// the addresses of `answer`'s host (a numeric one, looked up for real).
class HangingResolver
{
public:
    HostResolver function() const
    {
        // The lambda holds its own reference to the state, so a lookup still running when the
        // HangingResolver is gone keeps a valid lock and answer. The host asked for is ignored;
        // the port is passed on.
        return [state = mState](const std::string &, std::uint16_t port) {
            std::unique_lock lock(state->lock);
            // Counted before the wait, so waitForCalls() can return while the lookup hangs.
            ++state->calls;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->released; });
            return resolveWithSystem(state->answer, port);
        };
    }

    // Nothing sets `released` back, so lookups begun after the first release do not hang.
    void release(std::string answer = "127.0.0.1")
    {
        std::lock_guard lock(mState->lock);
        mState->answer = std::move(answer);
        mState->released = true;
        mState->changed.notify_all();
    }

    bool waitForCalls(int calls)
    {
        std::unique_lock lock(mState->lock);
        return mState->changed.wait_for(lock, 10s, [&] { return mState->calls >= calls; });
    }

    int calls() const
    {
        std::lock_guard lock(mState->lock);
        return mState->calls;
    }

    // Lookups still hanging at the end end with the test.
    ~HangingResolver() { release(); }

private:
    struct State
    {
        std::mutex lock;
        std::condition_variable changed;
        int calls = 0;
        bool released = false;
        std::string answer;
    };
    // One condition variable serves both the hanging lookups and waitForCalls(), which wait for
    // different things; hence notify_all() throughout.
    std::shared_ptr<State> mState = std::make_shared<State>();
};

TEST(NetworkConnect, ADisconnectDoesNotWaitForAHangingNameLookup)
{
    // Declared before the client and so destroyed after it: the client goes away while the lookup
    // still hangs, and only then is the lookup let go.
    HangingResolver resolver;
    ModbusClient client;
    client.setHostResolver(resolver.function());
    client.SerialPort = "mbap://gateway.plant.invalid";
    client.ConnectTimeout = 60000;
    std::atomic<int> kind{-1};
    std::thread connecting([&] {
        try {
            client.Connect();
        } catch (const ModbusError &e) {
            kind = static_cast<int>(e.kind());
        }
    });
    // The connect is now known to be inside its lookup, so a single disconnect is enough here,
    // without the repeating of the test before.
    ASSERT_TRUE(resolver.waitForCalls(1));

    const auto start = std::chrono::steady_clock::now();
    client.Disconnect();
    const auto took = std::chrono::steady_clock::now() - start;
    // Nothing has released the lookup yet, so this join returns only if Connect() too gives up
    // without waiting for it.
    connecting.join();
    EXPECT_LT(took, 1s) << "the disconnect waited for the lookup";
    RecordProperty(
        "disconnect_microseconds",
        static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
    EXPECT_EQ(kind, static_cast<int>(ModbusError::Kind::Cancelled));
    EXPECT_FALSE(client.Connected());
}

TEST(NetworkConnect, ALookupPastTheDeadlineFailsAndReconnectsWaitForThatSameLookup)
{
    SimProcess sim(SimLine::Tcp, {"--no-jitter"});
    // Keeps the colon: a path ending in ":40123" gives ":40123", ready to append to the host name.
    const std::string port = sim.path().substr(sim.path().rfind(':'));
    HangingResolver resolver;
    ModbusClient client;
    client.setHostResolver(resolver.function());
    client.SerialPort = "tcp://ballast-gateway.invalid" + port;
    client.UnitIdentifier = 100;
    client.ConnectTimeout = 200;
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            client.Connect();
            ADD_FAILURE() << "connected";
        } catch (const ModbusError &e) {
            EXPECT_EQ(e.kind(), ModbusError::Kind::Open);
            EXPECT_EQ(e.systemError(), EAI_AGAIN);
            EXPECT_THAT(e.what(), testing::HasSubstr("name servers gave no answer within 200 ms"));
        }
        // Still 1 after the second attempt, which timed out on the lookup the first one had
        // started.
        EXPECT_EQ(resolver.calls(), 1) << "a reconnect repeated the lookup still running";
    }

    resolver.release(); // the name server answers at last, for nobody waiting
    // The released lookup finishes on its own time, so a connect right after the release may still
    // fail; it is tried until one succeeds.
    ASSERT_TRUE(waitUntil([&] {
        try {
            client.Connect();
            return true;
        } catch (const ModbusError &) {
            return false;
        }
    }));
    EXPECT_EQ(resolver.calls(), 1);
    // An answer shows that the looked-up address was joined with the simulator's own port.
    EXPECT_EQ(client.ReadInputRegisters(0, 42).size(), 42u);
}

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Modbus client over a real pseudo-terminal against a slave thread that makes each line
// fault on purpose.
#include "tests/integration/clientScriptedSlave.h"

#include <gtest/gtest.h>

#include <iostream>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;

// The slave thread stores each request it parses before answering it, so once a client call has
// returned, its frame is already in the list and the comparisons below need no wait.
TEST(ModbusClientOverPty, ReadsAndWritesFramesByteForByte)
{
    PtyPair pty;
    ScriptedSlave slave(pty);
    ModbusClient client;
    configure(client, pty);
    EXPECT_FALSE(client.Connected());
    client.Connect();
    EXPECT_TRUE(client.Connected());

    // Register r holds 1000 + r, so this read must yield 1000 to 1045 and the next one 1064 to
    // 1079; a wrong start address would show in the values.
    EXPECT_EQ(client.ReadHoldingRegisters(0, 46), asInts(registerValues(0, 46)));
    EXPECT_EQ(client.ReadInputRegisters(64, 16), asInts(registerValues(64, 16)));
    client.WriteSingleRegister(5, 0xBEEF);
    client.WriteSingleRegister(6, -2); // a signed register value goes out as two's complement

    const std::vector<Bytes> expected = {
        Rtu::buildReadRequest(Slave, Rtu::ReadHoldingRegisters, 0, 46),
        Rtu::buildReadRequest(Slave, Rtu::ReadInputRegisters, 64, 16),
        Rtu::buildWriteSingleRequest(Slave, 5, 0xBEEF),
        Rtu::buildWriteSingleRequest(Slave, 6, 0xFFFE),
    };
    EXPECT_EQ(slave.frames(), expected);

    // A new address applies to the next request without reconnecting.
    client.UnitIdentifier = 3;
    client.ReadInputRegisters(0, 1);
    // Byte 0 of a frame is the slave address. The scripted slave answers whatever address it is
    // asked for, so the read succeeds and only the recorded frame shows the change.
    EXPECT_EQ(slave.frames().back()[0], 3);

    client.Disconnect();
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(errorOf([&] { client.ReadInputRegisters(0, 1); })->kind(), Kind::NotConnected);
}

struct FaultCase
{
    const char *name;
    // What the slave does with the requests of the first read (later ones are answered).
    std::function<void(ScriptedSlave &, const Rtu::Request &)> fault;
    std::optional<Kind> kind; // nullopt: the read must still succeed
    int requestsSent;         // by the first read, with two retries allowed
};

// A read of two registers from 0 meets each fault; the kind must name it, retries follow only
// timeouts, and the next request must work normally.
TEST(ModbusClientOverPty, LineFaultsFailWithTheirKindAndTheLineRecovers)
{
    const auto reply = [](const Rtu::Request &r) { return goodAnswer(r); };
    const std::vector<FaultCase> cases = {
        {"silence", [](auto &, auto &) {}, Kind::Timeout, 3},
        {"exception",
         [](auto &s, auto &r) { s.send(Rtu::buildExceptionReply(Slave, r.function, 2)); },
         Kind::Exception, 1},
        {"reply from another slave",
         [](auto &s, auto &r) {
             s.send(Rtu::buildReadReply(Slave + 1, r.function, registerValues(0, 2)));
         },
         Kind::BadReply, 1},
        {"garbage",
         [](auto &s, auto &) {
             s.send({0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
         },
         Kind::Crc, 1},
        {"two registers asked, one sent",
         [](auto &s, auto &r) {
             s.send(Rtu::buildReadReply(Slave, r.function, registerValues(0, 1)));
         },
         Kind::BadReply, 1},
        {"reply cut short",
         [&](auto &s, auto &r) {
             const Bytes full = reply(r);
             s.send(Bytes(full.begin(), full.end() - 3));
         },
         Kind::BadReply, 1},
        {"noise before the reply",
         [&](auto &s, auto &r) {
             s.send(concat({0x00, 0xFF, 0xFE}, reply(r)));
         },
         std::nullopt, 1},
        {"noise, then the reply in a second burst",
         [&](auto &s, auto &r) {
             s.send({0xFF});
             s.send(reply(r));
         },
         std::nullopt, 1},
        {"noise after the reply", [&](auto &s, auto &r) { s.send(concat(reply(r), {0x00})); },
         std::nullopt, 1},
    };
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.name);
        PtyPair pty;
        ScriptedSlave slave(pty, [&](ScriptedSlave &s, const Rtu::Request &r, int index) {
            if (index < c.requestsSent)
                c.fault(s, r);
            else
                s.answer(r);
        });
        ModbusClient client;
        configure(client, pty);
        // Long enough that the slave thread's answer is in before it even on a loaded machine
        // (at 80 ms a busy build made "garbage" a timeout now and then).
        client.ConnectionTimeout = 300;
        client.NumberOfRetries = 2;
        client.Connect();

        std::vector<int> values;
        const auto error = errorOf([&] { values = client.ReadHoldingRegisters(0, 2); });
        if (c.kind) {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->kind(), *c.kind) << error->what();
            EXPECT_FALSE(std::string(error->what()).empty());
        } else {
            ASSERT_FALSE(error.has_value()) << error->what();
            EXPECT_EQ(values, asInts(registerValues(0, 2)));
        }
        ASSERT_TRUE(waitUntil([&] { return slave.requestCount() >= c.requestsSent; }));
        EXPECT_EQ(slave.requestCount(), c.requestsSent);

        EXPECT_EQ(client.ReadHoldingRegisters(10, 2), asInts(registerValues(10, 2)));
    }
}

TEST(ModbusClientOverPty, WriteWithAWrongEchoFails)
{
    PtyPair pty;
    ScriptedSlave slave(pty, [](ScriptedSlave &s, const Rtu::Request &r, int) {
        // Flipping the lowest bit turns the echoed 100 into 101 while slave and address stay
        // right, so only comparing the value with what was sent can catch it.
        s.send(Rtu::buildWriteSingleReply(r.slave, r.address, r.value ^ 1));
    });
    ModbusClient client;
    configure(client, pty);
    client.Connect();
    const auto error = errorOf([&] { client.WriteSingleRegister(7, 100); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), Kind::BadReply) << error->what();
}

// A reply that comes after the client gave up must be thrown away, not handed to the next
// request, even when it has the same shape.
TEST(ModbusClientOverPty, LateReplyIsNotTakenAsTheNextAnswer)
{
    PtyPair pty;
    // Both flags are shared between the test and the slave's thread, hence atomic, and are
    // declared before the slave so that they outlive the handler that refers to them.
    std::atomic<bool> clientGaveUp{false};
    std::atomic<bool> lateReplySent{false};
    ScriptedSlave slave(pty, [&](ScriptedSlave &s, const Rtu::Request &r, int index) {
        if (index == 0) {
            // Checking stopping() as well lets the handler finish if the test ends early;
            // otherwise the slave's destructor would be held up joining this thread.
            waitUntil([&] { return clientGaveUp.load() || s.stopping(); });
            s.answer(r);
            lateReplySent = true;
        } else {
            s.answer(r);
        }
    });
    ModbusClient client;
    configure(client, pty);
    // With no retries set by configure, request 0 is the read that times out and request 1 is the
    // next read, as the handler assumes.
    client.ConnectionTimeout = 50;
    client.Connect();

    const auto start = Clock::now();
    EXPECT_EQ(errorOf([&] { client.ReadHoldingRegisters(0, 2); })->kind(), Kind::Timeout);
    clientGaveUp = true;
    // The stale reply has to be in the line before the next request starts, or there would be
    // nothing to discard.
    ASSERT_TRUE(waitUntil([&] { return lateReplySent.load(); }));

    // The stale reply has the same slave, function and length, so only the values tell them apart:
    // 1000 and 1001 against the expected 1020 and 1021.
    EXPECT_EQ(client.ReadHoldingRegisters(20, 2), asInts(registerValues(20, 2)));
    std::cout << "late reply discarded; next request answered correctly after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()
              << " ms\n";
}

// 46 registers at 1200 baud take about 0.8 s on the wire, far longer than the timeout: the
// timeout bounds the wait for the answer to begin, never the whole reply.
TEST(ModbusClientOverPty, LongReplyAtALowRateOutlastsTheTimeout)
{
    PtyPair pty;
    const auto characterTime = Rtu::characterTime(1200, 10);
    ScriptedSlave slave(pty, [&](ScriptedSlave &s, const Rtu::Request &r, int) {
        s.sendPaced(goodAnswer(r), characterTime);
    });
    ModbusClient client;
    configure(client, pty, 1200);
    client.ConnectionTimeout = 250;
    client.Connect();
    const auto start = Clock::now();
    EXPECT_EQ(client.ReadHoldingRegisters(0, 46), asInts(registerValues(0, 46)));
    // The reply is 3 + 92 + 2 = 97 bytes, at about 8.3 ms each roughly 808 ms, more than three
    // times the timeout. A reply delivered in one burst would fail here.
    EXPECT_GT(Clock::now() - start, characterTime * 97);
}

TEST(ModbusClientOverPty, KeepsTheInterFrameGapBeforeEachRequest)
{
    PtyPair pty;
    ScriptedSlave slave(pty);
    ModbusClient client;
    configure(client, pty, 1200);
    client.Connect();
    for (int i = 0; i < 3; ++i)
        client.ReadInputRegisters(i, 1);
    // A gap is recorded only once an earlier answer has been sent, so three requests give two
    // gaps.
    const auto gaps = slave.gapsBeforeRequests();
    ASSERT_EQ(gaps.size(), 2u);
    for (const auto gap : gaps)
        EXPECT_GE(gap, Rtu::interFrameGap(1200, 10));
}

// Four bytes of a 97-byte reply arrive before the master end closes, so the client is in the
// middle of a frame when the line dies.
TEST(ModbusClientOverPty, HangUpMidFrameIsAnIoErrorAtOnce)
{
    PtyPair pty;
    ScriptedSlave slave(pty, [](ScriptedSlave &s, const Rtu::Request &r, int) {
        const Bytes full = goodAnswer(r);
        s.send(Bytes(full.begin(), full.begin() + 4));
        s.hangUp();
    });
    ModbusClient client;
    configure(client, pty);
    // The timeout is twice the 1000 ms limit checked below, so even one full wait would fail the
    // test.
    client.ConnectionTimeout = 2000;
    client.NumberOfRetries = 3;
    client.Connect();
    // The second attempt starts on a line that is already dead, with the client still not
    // disconnected, and must report the same kind just as fast.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto start = Clock::now();
        const auto error = errorOf([&] { client.ReadHoldingRegisters(0, 46); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind(), Kind::Io) << error->what();
        EXPECT_NE(error->systemError(), 0);
        EXPECT_LT(Clock::now() - start, 1000ms) << "waited for the timeout instead of failing";
    }
}

TEST(ModbusClientOverPty, RejectsArgumentsNoRequestCanCarry)
{
    PtyPair pty;
    ScriptedSlave slave(pty);
    ModbusClient client;
    configure(client, pty);
    client.Connect();
    EXPECT_THROW(client.ReadHoldingRegisters(0, 0), std::invalid_argument);
    // Modbus allows at most 125 registers in one read, so 126 is the first count too many.
    EXPECT_THROW(client.ReadHoldingRegisters(0, 126), std::invalid_argument);
    // The start is valid, but the second register would be 65536, past the 16-bit address range.
    EXPECT_THROW(client.ReadHoldingRegisters(65535, 2), std::invalid_argument);
    EXPECT_THROW(client.WriteSingleRegister(-1, 0), std::invalid_argument);
    // One more than 16 bits can hold. Negative values are not refused as such: the first test
    // writes -2.
    EXPECT_THROW(client.WriteSingleRegister(0, 0x10000), std::invalid_argument);
    // Address 0 is the Modbus broadcast address, which no slave answers, so a read from it could
    // never complete.
    client.UnitIdentifier = 0;
    EXPECT_THROW(client.ReadInputRegisters(0, 1), std::invalid_argument);
    EXPECT_EQ(slave.requestCount(), 0);
}

TEST(ModbusClient, ConvertIntToRegistersPutsTheLowWordFirst)
{
    EXPECT_EQ(ModbusClient::ConvertIntToRegisters(0x0001BEEF), (std::vector<int>{0xBEEF, 1}));
    // -2 is 0xFFFFFFFE in 32 bits; each half comes back as a non-negative int from 0 to 0xFFFF,
    // not sign-extended.
    EXPECT_EQ(ModbusClient::ConvertIntToRegisters(-2), (std::vector<int>{0xFFFE, 0xFFFF}));
}

} // namespace
} // namespace Project2::Test

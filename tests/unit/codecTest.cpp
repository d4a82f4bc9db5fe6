// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/ModbusClient.h"
#include "link/RtuCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Project2 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = ModbusError::Kind;

// Takes the frame by value and returns it with two CRC bytes added. A frame that is wrong in one
// field but has a matching CRC gets past the CRC check, so the tests below can reach the checks on
// that field.
Bytes withCrc(Bytes frame)
{
    Rtu::appendCrc(frame);
    return frame;
}

// Frames with CRCs published in Modbus literature, so the table is not our own arithmetic
// checked against itself.
TEST(RtuCodec, CrcMatchesPublishedFrames)
{
    const std::vector<Bytes> frames = {
        {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD},
        {0x11, 0x03, 0x00, 0x6B, 0x00, 0x03, 0x76, 0x87},
        {0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x31, 0xCA},
        {0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x98, 0x0B},
        {0x11, 0x03, 0x06, 0x02, 0x2B, 0x00, 0x00, 0x00, 0x64, 0xC8, 0xBA},
    };
    for (const Bytes &frame : frames) {
        EXPECT_TRUE(Rtu::crcOk(frame));
        Bytes broken = frame;
        // One flipped bit is enough, because a CRC catches every single-bit error.
        broken[2] ^= 0x01;
        EXPECT_FALSE(Rtu::crcOk(broken));
        // Drops the two CRC bytes and computes them again, which also fixes the order in which
        // appendCrc writes them.
        EXPECT_EQ(withCrc(Bytes(frame.begin(), frame.end() - 2)), frame);
    }
    // With no bytes to work on, the CRC keeps its starting value 0xFFFF. Two bytes alone leave no
    // data for a CRC to cover, and 0x01 0x02 is refused.
    EXPECT_EQ(Rtu::crc16(Bytes{}), 0xFFFF);
    EXPECT_FALSE(Rtu::crcOk(Bytes{0x01, 0x02}));
}

TEST(RtuCodec, BuildsRequestsByteForByte)
{
    // Register address and count go high byte first (0x006B as 00 6B), while the CRC goes low byte
    // first. Mixing up the two orders would show here.
    EXPECT_EQ(Rtu::buildReadRequest(0x11, Rtu::ReadHoldingRegisters, 0x006B, 3),
              (Bytes{0x11, 0x03, 0x00, 0x6B, 0x00, 0x03, 0x76, 0x87}));
    EXPECT_EQ(Rtu::buildReadRequest(1, Rtu::ReadInputRegisters, 0, 1),
              (Bytes{0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x31, 0xCA}));
    EXPECT_EQ(Rtu::buildWriteSingleRequest(1, 1, 3),
              (Bytes{0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x98, 0x0B}));
}

TEST(RtuCodec, ParsesGoodReadReplies)
{
    // The byte count 6 stands for 3 registers of 2 bytes each, so the parser gets a count that
    // agrees with the 3 registers asked for.
    const Bytes published{0x11, 0x03, 0x06, 0x02, 0x2B, 0x00, 0x00, 0x00, 0x64, 0xC8, 0xBA};
    EXPECT_EQ(Rtu::parseReadReply(published, 0x11, Rtu::ReadHoldingRegisters, 3),
              (std::vector<std::uint16_t>{0x022B, 0x0000, 0x0064}));

    std::vector<std::uint16_t> block(46);
    // The last value is 65535 - 977 * 45 = 21570, so nothing wraps and all 46 registers differ. A
    // shifted or swapped register would therefore show in the comparison.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint16_t>(0xFFFF - 977 * i);
    const Bytes reply = Rtu::buildReadReply(100, Rtu::ReadInputRegisters, block);
    // For 46 registers the frame has 3 leading bytes (slave, function, byte count), 92 data bytes
    // and 2 CRC bytes, 97 in all.
    EXPECT_EQ(reply.size(), Rtu::replyLength(Rtu::ReadInputRegisters, 46));
    EXPECT_EQ(Rtu::parseReadReply(reply, 100, Rtu::ReadInputRegisters, 46), block);
}

// Shared by the read and the write reply tests. The kind must match exactly, while messagePart
// only has to occur somewhere in the message.
struct BadReplyCase
{
    const char *name;
    Bytes reply;
    Kind kind;
    const char *messagePart;
};

// Every case answers "slave 1, function 03, 2 registers".
TEST(RtuCodec, RejectsBadReadReplies)
{
    // A correct 9-byte reply with 2 registers. The rows below differ from it in one respect each
    // or replace it with an exception reply.
    const Bytes good = withCrc({0x01, 0x03, 0x04, 0x00, 0x0A, 0x00, 0x0B});
    Bytes badCrc = good;
    // Only a CRC byte changes, so the length and all other fields stay right and nothing but the
    // CRC check can refuse it.
    badCrc.back() ^= 0xFF;
    // Rows made with withCrc carry a matching CRC, so the fault named in the row has to be found
    // by its own check. The truncated row keeps 6 of 9 bytes and must be reported as incomplete,
    // not as a CRC error: the length is judged first. In the row with missing data the count says
    // 4, but only 3 data bytes follow, which gives 6 + 2 = 8 bytes.
    const std::vector<BadReplyCase> cases = {
        {"too short", {0x01, 0x03, 0x04}, Kind::BadReply, "too short"},
        {"truncated", Bytes(good.begin(), good.end() - 3), Kind::BadReply,
         "incomplete reply: 6 of 9"},
        {"bad crc", badCrc, Kind::Crc, "CRC"},
        {"other slave", withCrc({0x02, 0x03, 0x04, 0x00, 0x0A, 0x00, 0x0B}), Kind::BadReply,
         "slave 2"},
        {"other function", withCrc({0x01, 0x04, 0x04, 0x00, 0x0A, 0x00, 0x0B}), Kind::BadReply,
         "function 0x04"},
        {"byte count short", withCrc({0x01, 0x03, 0x02, 0x00, 0x0A}), Kind::BadReply,
         "2 data bytes for 2 registers"},
        {"byte count long", withCrc({0x01, 0x03, 0x06, 0x00, 0x0A, 0x00, 0x0B, 0x00, 0x0C}),
         Kind::BadReply, "6 data bytes"},
        {"count right, data missing", withCrc({0x01, 0x03, 0x04, 0x00, 0x0A, 0x00}), Kind::BadReply,
         "reply of 8 bytes, expected 9"},
        {"exception with a bad length", withCrc({0x01, 0x83, 0x02, 0x00}), Kind::BadReply,
         "exception reply of 6 bytes"},
        {"exception code 0", withCrc({0x01, 0x83, 0x00}), Kind::BadReply, "without an exception"},
    };
    for (const BadReplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Rtu::parseReadReply(c.reply, 1, Rtu::ReadHoldingRegisters, 2);
            // Reached only when the parser did not throw, so an accepted bad reply fails the test
            // instead of passing silently.
            ADD_FAILURE() << "accepted";
        } catch (const ModbusError &e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST(RtuCodec, DecodesEveryExceptionCode)
{
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    // Code 0 is left out: the test above expects it to be refused as a bad reply.
    for (int code = 1; code <= 255; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        const Bytes reply = Rtu::buildExceptionReply(7, Rtu::ReadInputRegisters, byte);
        ASSERT_EQ(reply.size(), Rtu::ExceptionReplyLength);
        // A normal reply with 42 registers would take 3 + 84 + 2 = 89 bytes. The expected length
        // must come from the exception mark in the reply, or a receiver would wait for bytes that
        // never come.
        EXPECT_EQ(Rtu::expectedReplyLength(reply, Rtu::ReadInputRegisters, 42),
                  Rtu::ExceptionReplyLength);
        try {
            Rtu::parseReadReply(reply, 7, Rtu::ReadInputRegisters, 42);
            ADD_FAILURE() << "code " << code << " accepted";
        } catch (const ModbusError &e) {
            EXPECT_EQ(e.kind(), Kind::Exception);
            EXPECT_EQ(e.exceptionCode(), code);
            EXPECT_NE(std::string(e.what()).find(Rtu::exceptionText(byte)), std::string::npos);
        }
    }
    EXPECT_EQ(Rtu::exceptionText(2), "illegal data address");
    EXPECT_EQ(Rtu::exceptionText(0x0B), "gateway target device failed to respond");
    // A code outside the known texts still gets a message with its number in hex, so the loop
    // above can look for text for each code.
    EXPECT_EQ(Rtu::exceptionText(0x42), "non-standard exception code 0x42");
}

TEST(RtuCodec, WriteReplyMustEchoTheRequest)
{
    // The good case first: slave 1, register 1, value 3 come back unchanged. Without it, a check
    // that refused everything would pass the table below.
    EXPECT_NO_THROW(Rtu::checkWriteSingleReply(Rtu::buildWriteSingleReply(1, 1, 3), 1, 1, 3));
    // The too long row has 7 bytes plus 2 of CRC. An exception reply is no failed echo: it must
    // surface as Kind::Exception with the device's reason, not as a differing reply.
    const std::vector<BadReplyCase> cases = {
        {"other value", Rtu::buildWriteSingleReply(1, 1, 4), Kind::BadReply, "differs"},
        {"other address", Rtu::buildWriteSingleReply(1, 2, 3), Kind::BadReply, "differs"},
        {"too long", withCrc({0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x00}), Kind::BadReply,
         "9 bytes"},
        {"exception", Rtu::buildExceptionReply(1, Rtu::WriteSingleRegister, 3), Kind::Exception,
         "illegal data value"},
    };
    for (const BadReplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Rtu::checkWriteSingleReply(c.reply, 1, 1, 3);
            ADD_FAILURE() << "accepted";
        } catch (const ModbusError &e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST(RtuCodec, SlaveParsesRequestFrames)
{
    struct Case
    {
        const char *name;
        Bytes frame;
        bool parsed;
        Rtu::Request expected;
    };
    // Three outcomes are told apart. A short frame or a bad CRC gives no request at all. A frame
    // with a good CRC but the wrong shape is parsed with wellFormed false. A function without a
    // known shape, such as 0x2B, counts as well formed with address and value 0. For reads and for
    // 0x10 the value is the register count, and 0x10 needs a byte count of twice that: 4 for 2
    // registers, so 3 is malformed.
    const std::vector<Case> cases = {
        {"read holding", Rtu::buildReadRequest(100, 0x03, 0, 46), true, {100, 0x03, 0, 46, true}},
        {"read input", Rtu::buildReadRequest(5, 0x04, 64, 16), true, {5, 0x04, 64, 16, true}},
        {"write single",
         Rtu::buildWriteSingleRequest(1, 0x1234, 0xBEEF),
         true,
         {1, 0x06, 0x1234, 0xBEEF, true}},
        {"broadcast", Rtu::buildWriteSingleRequest(0, 3, 4), true, {0, 0x06, 3, 4, true}},
        {"read with an extra byte",
         withCrc({1, 0x03, 0, 0, 0, 2, 9}),
         true,
         {1, 0x03, 0, 2, false}},
        {"write without its value", withCrc({1, 0x06, 0, 1}), true, {1, 0x06, 0, 0, false}},
        {"0x10 well formed",
         withCrc({1, 0x10, 0, 2, 0, 2, 4, 0, 1, 0, 2}),
         true,
         {1, 0x10, 2, 2, true}},
        {"0x10 wrong byte count",
         withCrc({1, 0x10, 0, 2, 0, 2, 3, 0, 1, 0, 2}),
         true,
         {1, 0x10, 2, 2, false}},
        {"unknown function", withCrc({1, 0x2B, 0x0E, 0x01, 0x00}), true, {1, 0x2B, 0, 0, true}},
        {"too short", {0x01, 0x03, 0x00}, false, {}},
        {"bad crc", {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCE}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = Rtu::parseRequestFrame(c.frame);
        // Fatal on a mismatch, so the fields below are read only when a request is there.
        ASSERT_EQ(request.has_value(), c.parsed);
        if (!request)
            continue;
        EXPECT_EQ(request->slave, c.expected.slave);
        EXPECT_EQ(request->function, c.expected.function);
        EXPECT_EQ(request->wellFormed, c.expected.wellFormed);
        // In a malformed frame only the slave, the function and the flag are compared; the address
        // and value written in those rows are not checked.
        if (c.expected.wellFormed) {
            EXPECT_EQ(request->address, c.expected.address);
            EXPECT_EQ(request->value, c.expected.value);
        }
    }
}

TEST(RtuCodec, LineTiming)
{
    using std::chrono::microseconds;
    struct Case
    {
        int baud;
        int bits;
        microseconds character;
        microseconds gap;
    };
    // Times are rounded up to whole microseconds, so a wait is never shorter than the line needs:
    // 11 bits at 1200 baud take 9166.7, hence 9167. The gap is 3.5 characters, worked out from the
    // bits and not from the rounded character time: 38.5 bits give 32083.3, hence 32084, while 3.5
    // * 9167 would end at 32085. At 28800 and 115200 baud the gap is a fixed 1750.
    const std::vector<Case> cases = {
        {1200, 11, microseconds(9167), microseconds(32084)},
        {1200, 10, microseconds(8334), microseconds(29167)},
        {9600, 10, microseconds(1042), microseconds(3646)},
        {19200, 11, microseconds(573), microseconds(2006)},
        {28800, 10, microseconds(348), microseconds(1750)},
        {115200, 11, microseconds(96), microseconds(1750)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.baud);
        EXPECT_EQ(Rtu::characterTime(c.baud, c.bits), c.character);
        EXPECT_EQ(Rtu::interFrameGap(c.baud, c.bits), c.gap);
    }
}

} // namespace
} // namespace Project2

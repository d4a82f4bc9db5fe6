// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/FrameDecoder.h"
#include "link/FrameLog.h"
#include "link/FrameText.h"
#include "link/RtuCodec.h"
#include "model/AccessCodes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Project2 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Outcome = LineFrame::Outcome;
using Crc = LineFrame::Crc;

// The first argument is taken by value, so joining onto a shared constant such as ReadRequest
// leaves it unchanged.
Bytes join(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes withCrc(Bytes frame)
{
    Rtu::appendCrc(frame);
    return frame;
}

// Only the last byte, part of the CRC, is altered, and XOR with a nonzero value is sure to change
// it. Slave, function and data stay readable. The frame must not be empty.
Bytes damaged(Bytes frame)
{
    frame.back() ^= 0x5A;
    return frame;
}

const Bytes ReadRequest = Rtu::buildReadRequest(100, Rtu::ReadInputRegisters, 0, 2);
// Has to stand above GoodReply: constants in one source file are initialised from top to bottom,
// and the reply is built from these values.
const std::vector<std::uint16_t> TwoValues{0x1234, 7};
const Bytes GoodReply = Rtu::buildReadReply(100, Rtu::ReadInputRegisters, TwoValues);
const Bytes ExceptionReply = Rtu::buildExceptionReply(100, Rtu::ReadInputRegisters, 0x02);

struct AnswerCase
{
    const char *name;
    // Everything that came in after the request, which can include an echo of the request or noise
    // as well as the reply.
    Bytes heard;
    Outcome outcome;
    Crc crc;
    bool echo;
    bool noise;
    // Stays 0 where no reply could be made out, as with a lone echo or pure garbage.
    std::uint8_t slave;
};

TEST(FrameDecoder, AnswersToAReadAreJudgedByWhatWasAsked)
{
    const std::vector<std::uint16_t> oneValue{5};
    const Bytes noise{0x00, 0xFF, 0x13};
    const std::vector<AnswerCase> cases = {
        {"good answer", GoodReply, Outcome::Answer, Crc::Good, false, false, 100},
        {"exception", ExceptionReply, Outcome::Exception, Crc::Good, false, false, 100},
        {"damaged CRC", damaged(GoodReply), Outcome::BadCrc, Crc::Bad, false, false, 100},
        {"cut short", Bytes(GoodReply.begin(), GoodReply.begin() + 4), Outcome::Incomplete,
         Crc::None, false, false, 100},
        {"noise in front", join(noise, GoodReply), Outcome::Answer, Crc::Good, false, true, 100},
        {"adapter echo", join(ReadRequest, GoodReply), Outcome::Answer, Crc::Good, true, false,
         100},
        {"only the echo", ReadRequest, Outcome::NoAnswer, Crc::None, true, false, 0},
        {"garbage", Bytes{0xF0, 0x0F, 0x55, 0xAA, 0x01, 0x80}, Outcome::Noise, Crc::Bad, false,
         true, 0},
        {"another slave", Rtu::buildReadReply(7, Rtu::ReadInputRegisters, TwoValues),
         Outcome::BadReply, Crc::Good, false, false, 7},
        {"one register short", Rtu::buildReadReply(100, Rtu::ReadInputRegisters, oneValue),
         Outcome::BadReply, Crc::Good, false, false, 100},
        // Eight bytes whose CRC holds over all eight, with the exception flag: no exception
        // reply is five bytes of them.
        {"eight bytes flagged as an exception", withCrc({100, 0x84, 0x02, 0x00, 0x00, 0x00}),
         Outcome::BadCrc, Crc::Bad, false, true, 100},
    };
    const LineFrame request = FrameDecoder::decodeRequest(ReadRequest);
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.name);
        const LineFrame f = FrameDecoder::decodeAnswer(c.heard, request);
        EXPECT_EQ(f.direction, LineFrame::Direction::Received);
        EXPECT_EQ(f.outcome, c.outcome) << outcomeName(f.outcome);
        EXPECT_EQ(f.crc, c.crc);
        EXPECT_EQ(f.echo, c.echo);
        EXPECT_EQ(f.noise, c.noise);
        EXPECT_EQ(f.slave, c.slave);
        EXPECT_EQ(f.bytes, c.heard); // the bytes as heard, never rebuilt
    }
}

TEST(FrameDecoder, FieldsOfRequestsAnswersAndExceptions)
{
    const LineFrame read =
        FrameDecoder::decodeRequest(Rtu::buildReadRequest(100, Rtu::ReadHoldingRegisters, 0, 46));
    // Address 0 is the protocol's zero-based number as it travels in the frame, not a register
    // number of the 40001 kind.
    EXPECT_EQ(read.outcome, Outcome::Request);
    EXPECT_EQ(read.crc, Crc::Good);
    EXPECT_EQ(read.function, Rtu::ReadHoldingRegisters);
    EXPECT_EQ(read.address, 0);
    EXPECT_EQ(read.count, 46);

    const LineFrame request = FrameDecoder::decodeRequest(ReadRequest);
    const LineFrame answer = FrameDecoder::decodeAnswer(GoodReply, request);
    EXPECT_EQ(answer.values, TwoValues);
    EXPECT_EQ(answer.count, 2);

    const LineFrame exception = FrameDecoder::decodeAnswer(ExceptionReply, request);
    // An exception carries the function with its top bit set, 0x84 for 4. The decoded field has
    // that bit removed and so equals the function asked for.
    EXPECT_EQ(exception.function, Rtu::ReadInputRegisters);
    EXPECT_EQ(exception.exceptionCode, 2);
    EXPECT_EQ(exception.exceptionName, "illegal data address");
    EXPECT_NE(frameSummary(exception).find("illegal data address"), std::string::npos);
}

// The line view and the client's error messages name an exception alike, with the protocol's
// names; a code the protocol does not define is said to be non-standard by both.
TEST(FrameDecoder, ExceptionsAreNamedAsTheClientNamesThem)
{
    const LineFrame request = FrameDecoder::decodeRequest(ReadRequest);
    for (int code = 1; code <= 0x0C; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        const LineFrame f = FrameDecoder::decodeAnswer(
            Rtu::buildExceptionReply(100, Rtu::ReadInputRegisters, byte), request);
        const std::string client = Rtu::exceptionText(byte);
        if (client.rfind("non-standard", 0) == 0)
            EXPECT_EQ(f.exceptionName, "non-standard code") << code;
        else
            EXPECT_EQ(f.exceptionName, client) << code;
    }
    EXPECT_EQ(Rtu::exceptionText(0x07), "negative acknowledge");
    EXPECT_EQ(Rtu::exceptionText(0x09), "non-standard exception code 0x09");
}

// A reply to a single write repeats the address and value of the request. With 501 in place of 500
// the CRC is still good, so only the comparison with the request can tell that it's wrong.
TEST(FrameDecoder, AWriteIsAnsweredOnlyByItsExactEcho)
{
    const LineFrame request =
        FrameDecoder::decodeRequest(Rtu::buildWriteSingleRequest(100, 17, 500));
    EXPECT_EQ(request.values, std::vector<std::uint16_t>{500});
    EXPECT_EQ(FrameDecoder::decodeAnswer(Rtu::buildWriteSingleReply(100, 17, 500), request).outcome,
              Outcome::Answer);
    EXPECT_EQ(FrameDecoder::decodeAnswer(Rtu::buildWriteSingleReply(100, 17, 501), request).outcome,
              Outcome::BadReply);
}

// Stale bytes are decoded without a request, so the outcome is Late in both cases; the CRC and the
// noise flag tell a whole late reply from stray bytes.
TEST(FrameDecoder, StaleBytesAreLateWhetherAFrameOrNot)
{
    const LineFrame late = FrameDecoder::decodeStale(GoodReply);
    EXPECT_EQ(late.direction, LineFrame::Direction::Stale);
    EXPECT_EQ(late.outcome, Outcome::Late);
    EXPECT_EQ(late.crc, Crc::Good);
    EXPECT_EQ(late.slave, 100);
    EXPECT_EQ(late.values, TwoValues);

    const LineFrame chatter = FrameDecoder::decodeStale(Bytes{0x01, 0x02, 0x03, 0x04, 0x05});
    EXPECT_EQ(chatter.outcome, Outcome::Late);
    EXPECT_TRUE(chatter.noise);
    EXPECT_EQ(chatter.crc, Crc::Bad);
}

// Here neither direction nor request is given, so the bytes alone must decide. ReadRequest and
// GoodReply share slave and function, and differ in their length and layout.
TEST(FrameDecoder, PastedBytesReadAsRequestOrAnswer)
{
    EXPECT_EQ(FrameDecoder::decodeAny(ReadRequest).outcome, Outcome::Request);
    EXPECT_EQ(FrameDecoder::decodeAny(GoodReply).outcome, Outcome::Answer);
    EXPECT_EQ(FrameDecoder::decodeAny(ExceptionReply).outcome, Outcome::Exception);
    EXPECT_EQ(FrameDecoder::decodeAny(damaged(GoodReply)).crc, Crc::Bad);
}

// The default of -1 stands for a frame without a response time, as with requests, silence and late
// bytes.
LineFrame frameWith(Outcome outcome, long responseUs = -1)
{
    LineFrame f;
    f.outcome = outcome;
    f.responseTime = std::chrono::microseconds(responseUs);
    return f;
}

// Sequence numbers start at 1. With room for three frames, five captures push out 1 and 2 and
// leave 3 to 5.
TEST(FrameLog, KeepsTheNewestFramesAndHandsThemOutBySequence)
{
    FrameLog log(3);
    for (int i = 0; i < 5; ++i)
        log.frameCaptured(frameWith(Outcome::Request));
    EXPECT_EQ(log.size(), 3u);
    const auto all = log.framesAfter(0, 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.front()->sequence, 3u);
    EXPECT_EQ(all.back()->sequence, 5u);
    // The given number is itself left out: asking after 4 returns only 5. A reader can therefore
    // pass the last sequence it has seen.
    const auto tail = log.framesAfter(4, 100);
    ASSERT_EQ(tail.size(), 1u);
    EXPECT_EQ(tail[0]->sequence, 5u);
    EXPECT_EQ(log.framesAfter(2, 1).at(0)->sequence, 3u); // a batch is limited, oldest first

    // Clearing drops the frames but not the numbering. The next frame gets 6, so a reader that
    // stopped at 5 still receives it.
    log.clear();
    EXPECT_TRUE(log.framesAfter(0, 100).empty());
    log.frameCaptured(frameWith(Outcome::Request));
    EXPECT_EQ(log.framesAfter(5, 100).at(0)->sequence, 6u);
}

TEST(FrameLog, StatisticsCountEachKindSinceTheLineOpened)
{
    FrameLog log;
    log.frameCaptured(frameWith(Outcome::Request));
    log.frameCaptured(frameWith(Outcome::Answer, 4000));
    log.frameCaptured(frameWith(Outcome::Request));
    log.frameCaptured(frameWith(Outcome::Exception, 8000));
    log.frameCaptured(frameWith(Outcome::Request));
    // Slower than both valid replies on purpose: if its time were counted, the worst response
    // would be 9000 and the mean 7000.
    log.frameCaptured(frameWith(Outcome::BadCrc, 9000));
    log.frameCaptured(frameWith(Outcome::NoAnswer));
    log.frameCaptured(frameWith(Outcome::Late));
    LineStatistics s = log.statistics();
    EXPECT_EQ(s.requests, 3u);
    EXPECT_EQ(s.answers, 1u);
    EXPECT_EQ(s.exceptions, 1u);
    EXPECT_EQ(s.badCrc, 1u);
    EXPECT_EQ(s.noAnswer, 1u);
    EXPECT_EQ(s.late, 1u);
    // (4000 + 8000) / 2 = 6000.
    EXPECT_EQ(s.meanResponse(), std::chrono::microseconds(6000)); // answers and exceptions only
    EXPECT_EQ(s.worstResponse, std::chrono::microseconds(8000));

    // Starts the counters afresh but touches neither the stored frames nor the log's size, so the
    // statistics have to be fetched again.
    log.lineOpened();
    s = log.statistics();
    EXPECT_EQ(s.requests, 0u);
    EXPECT_EQ(log.size(), 8u); // the frames stay for the view
}

// The login and command registers: the decoding names what a value means and never shows it;
// the live line keeps the real bytes, a saved or copied line hides the value and the CRC.
TEST(FrameText, AccessCodesAreDecodedToTheirMeaningAndHiddenFromSavedLines)
{
    const auto hexOf = [](std::uint16_t value) {
        char text[8];
        std::snprintf(text, sizeof text, "%02X %02X", value >> 8, value & 0xFF);
        return std::string(text);
    };
    const LineFrame login =
        FrameDecoder::decodeRequest(Rtu::buildWriteSingleRequest(1, 13, AccessCodes::Service));
    EXPECT_NE(frameSummary(login).find("= (login: service)"), std::string::npos)
        << frameSummary(login);
    EXPECT_EQ(frameSummary(login).find(std::to_string(AccessCodes::Service)), std::string::npos);
    EXPECT_NE(frameLine(login).find(hexOf(AccessCodes::Service)), std::string::npos);
    const std::string saved = frameLine(login, Codes::Hidden);
    EXPECT_NE(saved.find("01 06 00 0D xx xx xx xx"), std::string::npos) << saved;

    // The pass's read of the holding block: 40014…40017 hold the super-service code, the save
    // code, and two reset codes; the other values stay as they are.
    const LineFrame request =
        FrameDecoder::decodeRequest(Rtu::buildReadRequest(1, Rtu::ReadHoldingRegisters, 12, 6));
    const std::vector<std::uint16_t> block{7,
                                           AccessCodes::SuperService,
                                           AccessCodes::Save,
                                           AccessCodes::ResetLampResource,
                                           AccessCodes::ResetMaxPoints,
                                           100};
    for (const bool echo : {false, true}) {
        Bytes heard = Rtu::buildReadReply(1, Rtu::ReadHoldingRegisters, block);
        if (echo)
            heard = join(Rtu::buildReadRequest(1, Rtu::ReadHoldingRegisters, 12, 6), heard);
        const LineFrame answer = FrameDecoder::decodeAnswer(heard, request);
        ASSERT_EQ(answer.outcome, Outcome::Answer);
        EXPECT_NE(frameSummary(answer).find("7 (login: super-service) (command: save) (command: "
                                            "reset lamp operating time) (command: reset maximum "
                                            "marks) 100"),
                  std::string::npos)
            << frameSummary(answer);
        const std::string line = frameLine(answer, Codes::Hidden);
        for (const std::uint16_t code :
             {AccessCodes::SuperService, AccessCodes::Save, AccessCodes::ResetLampResource,
              AccessCodes::ResetMaxPoints}) {
            EXPECT_EQ(line.find(hexOf(code)), std::string::npos) << line;
            EXPECT_EQ(line.find(std::to_string(code)), std::string::npos) << line;
        }
        EXPECT_NE(line.find("01 03 0C 00 07 xx xx xx xx xx xx xx xx 00 64 xx xx"),
                  std::string::npos)
            << line;
    }

    // Other registers are untouched, hidden or not.
    const LineFrame level =
        FrameDecoder::decodeRequest(Rtu::buildWriteSingleRequest(1, 1, AccessCodes::Service));
    EXPECT_EQ(frameLine(level, Codes::Hidden), frameLine(level));
}

} // namespace
} // namespace Project2

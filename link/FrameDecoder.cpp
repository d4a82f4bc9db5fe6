// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/FrameDecoder.h"

#include "link/RtuCodec.h"
#include "model/ModbusExceptions.h"

#include <algorithm>
#include <optional>

namespace Project2 {

namespace {

using Bytes = std::span<const std::uint8_t>;
using Outcome = LineFrame::Outcome;

// Decodes captured Modbus RTU bytes into LineFrame fields and keeps no state between calls.
// decodeAnswer strips an echoed request, searches for the reply the request calls for, and
// otherwise hands the bytes to decodeUnexpected, which takes a frame with a good CRC or classifies
// what is left. decodeStale uses the same fallback with no request to compare against, and
// decodeAny chooses between the request and the stale reading. Words are read high byte first by a
// helper without a bounds check, so the length must be known before it is called.
std::uint16_t word(Bytes b, std::size_t at)
{
    return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

std::string_view exceptionNameOf(std::uint8_t code)
{
    return modbusExceptionName(code).value_or("non-standard code");
}

bool isReadFunction(std::uint8_t f)
{
    return f == Rtu::ReadHoldingRegisters || f == Rtu::ReadInputRegisters;
}

// Fills the fields a whole frame with a good CRC carries, read as an answer.
void decodeAnswerBody(LineFrame &f, Bytes frame)
{
    f.slave = frame[0];
    f.function = frame[1] & 0x7F;
    f.crc = LineFrame::Crc::Good;
    if (frame[1] & Rtu::ExceptionFlag) {
        f.exceptionCode = frame[2];
        f.exceptionName = exceptionNameOf(frame[2]);
        return;
    }
    // The byte count must agree with the whole length, because a read request heard on the line
    // has the high address byte in that place. With 0 there, an 8-byte frame fails 5 + 0 and is
    // read as address and count below.
    if (isReadFunction(f.function) && frame.size() == 5u + frame[2]) {
        // Data starts after slave, function and byte count and stops before the two CRC bytes. A
        // 9-byte frame gives words at 3 and 5.
        for (std::size_t i = 3; i + 1 < frame.size() - 2; i += 2)
            f.values.push_back(word(frame, i));
        f.count = static_cast<std::uint16_t>(f.values.size());
        return;
    }
    if (frame.size() == 8) { // 06 echo, 10 answer, or a request heard on the line
        f.address = word(frame, 2);
        if (f.function == Rtu::WriteSingleRegister)
            f.values = {word(frame, 4)};
        else
            f.count = word(frame, 4);
    }
}

// The length a frame starting at `at` announces, if it can be told from its first bytes.
std::optional<std::size_t> announcedLength(Bytes b, std::size_t at)
{
    // The subtraction is unsigned, so `at` must not lie beyond the end of the bytes.
    if (b.size() - at < 3)
        return std::nullopt;
    const std::uint8_t fc = b[at + 1];
    if (fc & Rtu::ExceptionFlag)
        return Rtu::ExceptionReplyLength;
    if (isReadFunction(fc))
        return 5u + b[at + 2];
    return 8u;
}

// Frames are looked for among the last bytes only: each place a frame may start costs a CRC of up
// to a frame's length, and a line that babbled for seconds must not cost seconds to show. Two
// frames' worth holds an answer with noise or a foreign frame around it.
constexpr std::size_t ScanWindow = 2 * Rtu::MaxFrameLength;

std::size_t scanStart(Bytes b)
{
    return b.size() > ScanWindow ? b.size() - ScanWindow : 0;
}

// The offset counts from the start of the searched span, which may already have lost its echo.
struct Found
{
    std::size_t at;
    std::size_t length;
};

// Any whole frame with a good CRC inside the bytes; the last one wins, as the newest news.
std::optional<Found> findAnyFrame(Bytes b)
{
    std::optional<Found> found;
    for (std::size_t at = scanStart(b); at + Rtu::ExceptionReplyLength <= b.size(); ++at) {
        // Eight bytes is a request or a write's answer heard on the line; with the exception
        // flag set it is neither, and calling it an exception would name a code never sent.
        const bool exception = (b[at + 1] & Rtu::ExceptionFlag) != 0;
        const std::size_t other = exception ? 0 : 8;
        for (const std::size_t length : {announcedLength(b, at).value_or(0), other}) {
            if (length >= Rtu::ExceptionReplyLength && at + length <= b.size() && b[at] >= 1 &&
                b[at] <= 247 && Rtu::crcOk(b.subspan(at, length))) {
                found = Found{at, length};
                break;
            }
        }
    }
    return found;
}

std::optional<Found> findExpected(Bytes b, const LineFrame &request)
{
    const std::uint16_t count = request.function == Rtu::WriteSingleRegister ? 1 : request.count;
    const std::size_t normal = Rtu::replyLength(request.function, count);
    for (std::size_t end = b.size(); end >= Rtu::ExceptionReplyLength && end > scanStart(b);
         --end) {
        for (const std::size_t length : {normal, Rtu::ExceptionReplyLength}) {
            if (end < length || end - length < scanStart(b))
                continue;
            const Bytes w = b.subspan(end - length, length);
            const bool exception = length == Rtu::ExceptionReplyLength &&
                                   w[1] == (request.function | Rtu::ExceptionFlag);
            if (w[0] == request.slave && (w[1] == request.function || exception) && Rtu::crcOk(w))
                return Found{end - length, length};
        }
    }
    return std::nullopt;
}

// A whole frame with a good CRC that came in answer: the answer, an exception, or a frame that
// does not answer what was asked.
Outcome judge(const LineFrame &f, Bytes frame, const LineFrame &request)
{
    // The order matters: an exception is recognised only once the slave matches, and by the raw
    // function byte, because f.function has lost its flag. An exception to some other function
    // then fails the function comparison.
    if (f.slave != request.slave)
        return Outcome::BadReply;
    if (frame[1] == (request.function | Rtu::ExceptionFlag))
        return Outcome::Exception;
    if (f.function != request.function)
        return Outcome::BadReply;
    // The size test also rejects a read request heard with the same count: for one register the
    // answer has 7 bytes, the request 8.
    if (isReadFunction(f.function))
        return f.count == request.count && frame.size() == 5u + 2u * request.count
                   ? Outcome::Answer
                   : Outcome::BadReply;
    if (f.function == Rtu::WriteSingleRegister)
        return f.address == request.address && f.values == request.values ? Outcome::Answer
                                                                          : Outcome::BadReply;
    return Outcome::Answer;
}

// A null request means nobody was waiting, so whatever is found is Late and no comparison is made.
void decodeUnexpected(LineFrame &f, Bytes rest, const LineFrame *request)
{
    if (const auto any = findAnyFrame(rest)) {
        decodeAnswerBody(f, rest.subspan(any->at, any->length));
        f.noise = any->at > 0 || any->at + any->length < rest.size();
        f.outcome =
            request ? judge(f, rest.subspan(any->at, any->length), *request) : Outcome::Late;
        return;
    }
    // Without a good CRC, slave and function are the only evidence that the bytes were meant as
    // the answer.
    const bool startsLikeAnswer = request && rest.size() >= 2 && rest[0] == request->slave &&
                                  (rest[1] & 0x7F) == request->function;
    if (!startsLikeAnswer) {
        f.outcome = request ? Outcome::Noise : Outcome::Late;
        f.noise = true;
        // Slave, function and CRC take four bytes; with fewer there is no CRC to call bad.
        f.crc = rest.size() >= 4 ? LineFrame::Crc::Bad : LineFrame::Crc::None;
        return;
    }
    f.slave = rest[0];
    f.function = rest[1] & 0x7F;
    const std::size_t expected = Rtu::expectedReplyLength(rest, request->function, request->count);
    // The CRC state stays None here, because the end of the frame has not arrived.
    if (rest.size() < expected) {
        f.outcome = Outcome::Incomplete;
        return;
    }
    f.outcome = Outcome::BadCrc;
    f.crc = LineFrame::Crc::Bad;
    if (rest[1] & Rtu::ExceptionFlag) {
        f.exceptionCode = rest[2];
        f.exceptionName = exceptionNameOf(rest[2]);
    }
    f.noise = rest.size() > expected;
}

} // namespace

std::string_view outcomeName(LineFrame::Outcome outcome)
{
    switch (outcome) {
    case Outcome::Request:
        return "request";
    case Outcome::Answer:
        return "answer";
    case Outcome::Exception:
        return "exception";
    case Outcome::BadCrc:
        return "bad CRC";
    case Outcome::Incomplete:
        return "incomplete";
    case Outcome::BadReply:
        return "not the answer";
    case Outcome::Noise:
        return "noise";
    case Outcome::Late:
        return "late";
    case Outcome::NoAnswer:
        return "no answer";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

std::string_view functionName(std::uint8_t function)
{
    switch (function) {
    case Rtu::ReadHoldingRegisters:
        return "read holding";
    case Rtu::ReadInputRegisters:
        return "read input";
    case Rtu::WriteSingleRegister:
        return "write single";
    case Rtu::WriteMultipleRegisters:
        return "write multiple";
    default:
        return "other function";
    }
}

namespace FrameDecoder {

LineFrame decodeRequest(Bytes bytes)
{
    LineFrame f;
    f.direction = LineFrame::Direction::Sent;
    f.outcome = Outcome::Request;
    f.bytes.assign(bytes.begin(), bytes.end());
    if (bytes.size() < 4) {
        f.crc = LineFrame::Crc::None;
        return f;
    }
    f.crc = Rtu::crcOk(bytes) ? LineFrame::Crc::Good : LineFrame::Crc::Bad;
    f.slave = bytes[0];
    f.function = bytes[1];
    // Address and the word after it are taken even when the CRC is bad, so a damaged request still
    // shows its contents.
    if (bytes.size() >= 8) {
        f.address = word(bytes, 2);
        if (f.function == Rtu::WriteSingleRegister)
            f.values = {word(bytes, 4)};
        else
            f.count = word(bytes, 4);
    }
    if (f.function == Rtu::WriteMultipleRegisters && bytes.size() >= 9) {
        // Values follow slave, function, address, count and byte count, seven bytes in all. A
        // one-register write has 11 bytes, so only the word at 7 is read.
        for (std::size_t i = 7; i + 1 < bytes.size() - 2; i += 2)
            f.values.push_back(word(bytes, i));
    }
    return f;
}

LineFrame decodeAnswer(Bytes bytes, const LineFrame &request)
{
    LineFrame f;
    f.direction = LineFrame::Direction::Received;
    f.bytes.assign(bytes.begin(), bytes.end());
    Bytes rest = bytes;
    // A write's answer is the request itself: alone, it is the answer, not an echo.
    const bool writeAnswerAlone =
        request.function == Rtu::WriteSingleRegister && bytes.size() == request.bytes.size();
    // An echo is removed only if the capture begins with exactly the request's bytes. A single
    // write heard twice thus gives one echo and one answer.
    if (!request.bytes.empty() && !writeAnswerAlone && rest.size() >= request.bytes.size() &&
        std::equal(request.bytes.begin(), request.bytes.end(), rest.begin())) {
        f.echo = true;
        rest = rest.subspan(request.bytes.size());
        // Only the echo was heard, so the slave itself stayed silent.
        if (rest.empty()) {
            f.outcome = Outcome::NoAnswer;
            return f;
        }
    }
    if (const auto found = findExpected(rest, request)) {
        const Bytes frame = rest.subspan(found->at, found->length);
        decodeAnswerBody(f, frame);
        // A read's answer does not repeat its address; the request told it.
        if (f.function != Rtu::WriteSingleRegister)
            f.address = request.address;
        // The match may still be judged BadReply, for instance when a write answer carries another
        // value.
        f.outcome = judge(f, frame, request);
        f.noise = found->at > 0 || found->at + found->length < rest.size();
        return f;
    }
    decodeUnexpected(f, rest, &request);
    return f;
}

LineFrame decodeStale(Bytes bytes)
{
    LineFrame f;
    f.direction = LineFrame::Direction::Stale;
    f.bytes.assign(bytes.begin(), bytes.end());
    decodeUnexpected(f, bytes, nullptr);
    f.outcome = Outcome::Late;
    return f;
}

// Carries over the request's identity so the entry shows what went unanswered; bytes stay empty
// and the response time stays at -1.
LineFrame noAnswer(const LineFrame &request)
{
    LineFrame f;
    f.direction = LineFrame::Direction::None;
    f.outcome = Outcome::NoAnswer;
    f.slave = request.slave;
    f.function = request.function;
    f.address = request.address;
    f.count = request.count;
    return f;
}

LineFrame decodeAny(Bytes bytes)
{
    // Eight bytes with a read function and a third byte of 3 also fit an answer (5 + 3), and that
    // reading is preferred.
    if (const auto request = Rtu::parseRequestFrame(bytes);
        request && request->wellFormed && bytes.size() == 8 &&
        !(isReadFunction(bytes[1]) && bytes.size() == 5u + bytes[2]))
        return decodeRequest(bytes);
    LineFrame f = decodeStale(bytes);
    f.direction = LineFrame::Direction::Received;
    // decodeStale marks everything Late, which says nothing about pasted bytes, so the outcome is
    // derived again from the decoded fields.
    if (f.crc == LineFrame::Crc::Good)
        f.outcome = f.exceptionCode ? Outcome::Exception : Outcome::Answer;
    else
        f.outcome = f.noise ? Outcome::Noise : Outcome::BadCrc;
    return f;
}

} // namespace FrameDecoder

} // namespace Project2

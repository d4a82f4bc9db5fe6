// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/RtuCodec.h"

#include "link/ModbusClient.h"
#include "model/ModbusExceptions.h"

#include <array>
#include <cstdio>
#include <stdexcept>

namespace Project2::Rtu {

namespace {

using Kind = ModbusError::Kind;

// Each entry is what one byte value leaves after eight shift-and-xor steps, lowest bit first, so
// crc16 can take a whole byte per step. For 0x80, seven shifts give 1 and the eighth drops that
// bit and xors in the polynomial, so entry 0x80 is 0xA001.
constexpr std::array<std::uint16_t, 256> makeCrcTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001u)
                             : static_cast<std::uint16_t>(crc >> 1);
        table[i] = crc;
    }
    return table;
}

constexpr auto CrcTable = makeCrcTable();

// Register fields travel high byte first, so 0x01 0x02 reads as 0x0102. There is no bounds check:
// the caller must have made sure that `at + 1` lies inside the frame.
std::uint16_t word(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// High byte first, the reverse of the order appendCrc uses for the checksum.
void putWord(std::vector<std::uint8_t> &frame, std::uint16_t value)
{
    frame.push_back(static_cast<std::uint8_t>(value >> 8));
    frame.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// `digits` is a minimum width with leading zeros: hex(3, 2) gives "0x03", and a larger value is
// not cut to fit.
std::string hex(unsigned value, int digits)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, value);
    return buffer;
}

// Always eight bytes: slave, function, two words and the CRC. Requests and the write reply share
// this layout, which is why a correct write reply equals its request byte for byte.
std::vector<std::uint8_t> fourFieldFrame(std::uint8_t slave, std::uint8_t function,
                                         std::uint16_t first, std::uint16_t second)
{
    std::vector<std::uint8_t> frame{slave, function};
    putWord(frame, first);
    putWord(frame, second);
    appendCrc(frame);
    return frame;
}

[[noreturn]] void fail(Kind kind, const std::string &message, int exceptionCode = 0)
{
    throw ModbusError(kind, message, exceptionCode);
}

// The checks every reply shares, in the order that names the first real fault: a frame that
// is too short or broken in transit is reported as such before its contents are trusted.
void checkReplyHead(std::span<const std::uint8_t> reply, std::uint8_t slave, std::uint8_t function,
                    std::size_t normalLength)
{
    const std::uint8_t exception = function | ExceptionFlag;
    // Slave, function and CRC already take four bytes. Passing this makes reply[0] and reply[1]
    // readable below, but says nothing yet about reply[2] being data.
    if (reply.size() < 4)
        fail(Kind::BadReply, "reply too short: " + std::to_string(reply.size()) + " bytes");
    // A truncated frame fails the CRC too, so the two cases are told apart here. With a matching
    // head, 7 bytes of an expected 9 are reported as incomplete; a full-length frame or one with a
    // foreign head is reported as a CRC error.
    if (!crcOk(reply)) {
        const bool headOk = reply[0] == slave && (reply[1] == function || reply[1] == exception);
        const std::size_t wanted = reply[1] == exception ? ExceptionReplyLength : normalLength;
        if (headOk && reply.size() < wanted)
            fail(Kind::BadReply, "incomplete reply: " + std::to_string(reply.size()) + " of " +
                                     std::to_string(wanted) + " bytes");
        fail(Kind::Crc, "CRC error in a reply of " + std::to_string(reply.size()) + " bytes");
    }
    if (reply[0] != slave)
        fail(Kind::BadReply, "reply from slave " + std::to_string(reply[0]) + ", expected slave " +
                                 std::to_string(slave));
    if (reply[1] == exception) {
        // The length is settled before the code is read; in a four-byte frame, reply[2] would be
        // the first CRC byte.
        if (reply.size() != ExceptionReplyLength)
            fail(Kind::BadReply,
                 "exception reply of " + std::to_string(reply.size()) + " bytes, expected 5");
        const std::uint8_t code = reply[2];
        if (code == 0)
            fail(Kind::BadReply, "exception reply without an exception code");
        fail(Kind::Exception,
             "slave " + std::to_string(slave) + " answered function " + hex(function, 2) +
                 " with exception " + std::to_string(code) + " (" + exceptionText(code) + ")",
             code);
    }
    if (reply[1] != function)
        fail(Kind::BadReply,
             "reply with function " + hex(reply[1], 2) + " to a request " + hex(function, 2));
}

} // namespace

// The register starts at 0xFFFF, which is also the result for empty input. For each byte, the low
// half of the register xored with it picks the table entry, and the high half moves down.
std::uint16_t crc16(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ CrcTable[(crc ^ byte) & 0xFF]);
    return crc;
}

void appendCrc(std::vector<std::uint8_t> &frame)
{
    // Computed before either push, so that the checksum covers the body only. Call this last:
    // bytes added afterwards would not be covered.
    const std::uint16_t crc = crc16(frame);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

bool crcOk(std::span<const std::uint8_t> frameWithCrc)
{
    // Needs at least one body byte; the test also keeps the unsigned subtraction below from
    // wrapping.
    if (frameWithCrc.size() < 3)
        return false;
    const std::size_t body = frameWithCrc.size() - 2;
    const std::uint16_t crc = crc16(frameWithCrc.first(body));
    return frameWithCrc[body] == (crc & 0xFF) && frameWithCrc[body + 1] == (crc >> 8);
}

std::vector<std::uint8_t> buildReadRequest(std::uint8_t slave, std::uint8_t function,
                                           std::uint16_t start, std::uint16_t count)
{
    return fourFieldFrame(slave, function, start, count);
}

std::vector<std::uint8_t> buildWriteSingleRequest(std::uint8_t slave, std::uint16_t address,
                                                  std::uint16_t value)
{
    return fourFieldFrame(slave, WriteSingleRegister, address, value);
}

// Any function other than a single write gets the read layout: slave, function, byte count, two
// bytes per register, CRC. Two registers make 5 + 4 = 9 bytes; for a single write `count` is
// ignored.
std::size_t replyLength(std::uint8_t function, std::uint16_t count)
{
    if (function == WriteSingleRegister)
        return 8;
    return 5 + 2 * static_cast<std::size_t>(count);
}

std::size_t expectedReplyLength(std::span<const std::uint8_t> received, std::uint8_t function,
                                std::uint16_t count)
{
    // Until the second byte has arrived the normal length is assumed, so the result can shrink to
    // the exception length as more bytes come in.
    if (received.size() >= 2 && received[1] == (function | ExceptionFlag))
        return ExceptionReplyLength;
    return replyLength(function, count);
}

std::vector<std::uint16_t> parseReadReply(std::span<const std::uint8_t> reply, std::uint8_t slave,
                                          std::uint8_t function, std::uint16_t count)
{
    checkReplyHead(reply, slave, function, replyLength(function, count));
    const std::size_t byteCount = reply[2];
    // The byte count is a single byte, so a `count` above 127 can never match and ends here as a
    // bad reply.
    if (byteCount != 2u * count)
        fail(Kind::BadReply, "reply carries " + std::to_string(byteCount) + " data bytes for " +
                                 std::to_string(count) + " registers");
    // Must come before the loop, which reads without bounds checks. For two registers the size
    // must be 9, and the words are taken at offsets 3 and 5.
    if (reply.size() != 5 + byteCount)
        fail(Kind::BadReply, "reply of " + std::to_string(reply.size()) + " bytes, expected " +
                                 std::to_string(5 + byteCount));
    std::vector<std::uint16_t> values(count);
    for (std::size_t i = 0; i < count; ++i)
        values[i] = word(reply, 3 + 2 * i);
    return values;
}

void checkWriteSingleReply(std::span<const std::uint8_t> reply, std::uint8_t slave,
                           std::uint16_t address, std::uint16_t value)
{
    checkReplyHead(reply, slave, WriteSingleRegister, 8);
    // The head check lets through any frame of four or more bytes with a good CRC and the right
    // head, so the exact length is needed before the words at 2 and 4 are read.
    if (reply.size() != 8)
        fail(Kind::BadReply,
             "write reply of " + std::to_string(reply.size()) + " bytes, expected 8");
    const std::uint16_t echoedAddress = word(reply, 2);
    const std::uint16_t echoedValue = word(reply, 4);
    if (echoedAddress != address || echoedValue != value)
        fail(Kind::BadReply, "write echo " + std::to_string(echoedAddress) + "=" +
                                 std::to_string(echoedValue) + " differs from the request " +
                                 std::to_string(address) + "=" + std::to_string(value));
}

std::string exceptionText(std::uint8_t code)
{
    if (const auto name = modbusExceptionName(code))
        return std::string(*name);
    return "non-standard exception code " + hex(code, 2);
}

std::optional<Request> parseRequestFrame(std::span<const std::uint8_t> frame)
{
    // Longer than RTU allows is no frame, whatever its last two bytes happen to be.
    if (frame.size() < 4 || frame.size() > MaxFrameLength || !crcOk(frame))
        return std::nullopt;
    Request request;
    request.slave = frame[0];
    request.function = frame[1];
    const std::size_t length = frame.size();
    // In frames of 4 to 7 bytes, address and value keep their zero defaults.
    if (length >= 8) { // both fields present, not read out of the CRC
        request.address = word(frame, 2);
        request.value = word(frame, 4);
    }
    switch (request.function) {
    case 0x01:
    case 0x02:
    case ReadHoldingRegisters:
    case ReadInputRegisters:
    case 0x05:
    case WriteSingleRegister:
        // These requests are all slave, function, two words and CRC, so only exactly eight bytes
        // fit.
        request.wellFormed = length == 8;
        break;
    case 0x0F:
    case WriteMultipleRegisters: {
        // Nine bytes is the frame without data. In one of eight, frame[6] would be a CRC byte
        // rather than the byte count.
        if (length < 9) {
            request.wellFormed = false;
            break;
        }
        const std::size_t byteCount = frame[6];
        // Registers take two bytes each, while 0x0F packs eight coils into a byte, rounded up. A
        // value of 10 therefore wants 20 bytes for registers (frame length 29) but 2 for coils
        // (frame length 11).
        const std::size_t wanted = request.function == WriteMultipleRegisters
                                       ? 2u * request.value
                                       : (request.value + 7u) / 8u;
        request.wellFormed = byteCount == wanted && length == 9 + byteCount;
        break;
    }
    default:
        request.wellFormed = true;
        break;
    }
    return request;
}

std::vector<std::uint8_t> buildReadReply(std::uint8_t slave, std::uint8_t function,
                                         std::span<const std::uint16_t> values)
{
    // Checked before the byte count is narrowed to one byte: 125 registers give 250 data bytes and
    // a frame of 255, within MaxFrameLength.
    if (values.size() > MaxReadCount)
        throw std::invalid_argument("a read reply carries at most 125 registers");
    std::vector<std::uint8_t> frame{slave, function, static_cast<std::uint8_t>(2 * values.size())};
    frame.reserve(5 + 2 * values.size());
    for (const std::uint16_t value : values)
        putWord(frame, value);
    appendCrc(frame);
    return frame;
}

std::vector<std::uint8_t> buildWriteSingleReply(std::uint8_t slave, std::uint16_t address,
                                                std::uint16_t value)
{
    return fourFieldFrame(slave, WriteSingleRegister, address, value);
}

// The flag is added here, so pass the function as requested: 0x03 goes out as 0x83.
std::vector<std::uint8_t> buildExceptionReply(std::uint8_t slave, std::uint8_t function,
                                              std::uint8_t code)
{
    std::vector<std::uint8_t> frame{slave, static_cast<std::uint8_t>(function | ExceptionFlag),
                                    code};
    appendCrc(frame);
    return frame;
}

std::chrono::microseconds characterTime(int baud, int bitsPerCharacter)
{
    if (baud <= 0)
        throw std::invalid_argument("baud rate must be positive");
    const long long bits = bitsPerCharacter;
    // Adding baud - 1 before dividing rounds up, so the time is never too short: 10 bits at 9600
    // baud are 1041.67 us and give 1042.
    return std::chrono::microseconds((bits * 1'000'000 + baud - 1) / baud);
}

std::chrono::microseconds interFrameGap(int baud, int bitsPerCharacter)
{
    if (baud <= 0)
        throw std::invalid_argument("baud rate must be positive");
    // Exactly 19200 baud is still calculated from the character size.
    if (baud > 19200)
        return std::chrono::microseconds(1750);
    // Counting in tenths of a bit keeps the 3.5 in integers, hence the factor 100'000 below
    // instead of 1'000'000. At 19200 baud with 11 bits, 385 tenths give 2005.2 us, rounded up to
    // 2006.
    const long long tenthBits = 35LL * bitsPerCharacter; // 3.5 characters, in tenths
    return std::chrono::microseconds((tenthBits * 100'000 + baud - 1) / baud);
}

} // namespace Project2::Rtu

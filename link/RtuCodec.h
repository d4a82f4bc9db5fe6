// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Modbus RTU framing: pure functions over bytes, shared by the master (ModbusClient) and the
// ballast simulator. No I/O here, so every rule of the wire format can be tested and fuzzed
// on its own.
namespace Project2::Rtu {

inline constexpr std::uint8_t ReadHoldingRegisters = 0x03;
inline constexpr std::uint8_t ReadInputRegisters = 0x04;
inline constexpr std::uint8_t WriteSingleRegister = 0x06;
inline constexpr std::uint8_t WriteMultipleRegisters = 0x10;
inline constexpr std::uint8_t ExceptionFlag = 0x80;

inline constexpr std::size_t MaxFrameLength = 256;
inline constexpr std::size_t ExceptionReplyLength = 5; // slave, 0x80|fc, code, CRC
inline constexpr std::uint16_t MaxReadCount = 125;     // byte count must fit one byte

std::uint16_t crc16(std::span<const std::uint8_t> bytes); // Modbus CRC-16 (0xA001, init 0xFFFF)
void appendCrc(std::vector<std::uint8_t> &frame);         // low byte first
bool crcOk(std::span<const std::uint8_t> frameWithCrc);

// ---- Master side ----

std::vector<std::uint8_t> buildReadRequest(std::uint8_t slave, std::uint8_t function,
                                           std::uint16_t start, std::uint16_t count);
std::vector<std::uint8_t> buildWriteSingleRequest(std::uint8_t slave, std::uint16_t address,
                                                  std::uint16_t value);

// Length of a complete normal reply: 5 + 2 * count for 03/04, 8 for 06.
std::size_t replyLength(std::uint8_t function, std::uint16_t count);

// Length of the frame that `received` announces: the exception length once its second byte is
// the exception flag for `function`, otherwise replyLength(). Lets a reader stop as soon as
// the frame is complete instead of waiting for the line to fall silent.
std::size_t expectedReplyLength(std::span<const std::uint8_t> received, std::uint8_t function,
                                std::uint16_t count);

// Check a reply to a read request (03/04) of `count` registers from `slave` and return the
// register values. Throws ModbusError: Crc, Exception (with the code), or BadReply (too short,
// incomplete, other slave, other function, byte count other than 2 * count, wrong length).
std::vector<std::uint16_t> parseReadReply(std::span<const std::uint8_t> reply, std::uint8_t slave,
                                          std::uint8_t function, std::uint16_t count);

// Check a reply to a write-single request: the slave must echo address and value exactly.
// Throws like parseReadReply.
void checkWriteSingleReply(std::span<const std::uint8_t> reply, std::uint8_t slave,
                           std::uint16_t address, std::uint16_t value);

// "illegal data address" etc.; codes without a standard meaning are named as such.
std::string exceptionText(std::uint8_t code);

// ---- Slave side (used by vexo-sim). A frame is what arrived between two t3.5 silences. ----

struct Request
{
    std::uint8_t slave = 0;
    std::uint8_t function = 0;
    std::uint16_t address = 0;
    std::uint16_t value = 0; // register count for 03/04, the value for 06
    bool wellFormed = false; // false: CRC fine, but the body has the wrong shape for its
                             // function (wrong length, 0x10 with a wrong byte count, ...)
};

// nullopt: shorter than 4 bytes, longer than MaxFrameLength or CRC wrong (the slave stays
// silent). Functions whose shape is not known here count as well formed; the slave answers them
// with "illegal function".
std::optional<Request> parseRequestFrame(std::span<const std::uint8_t> frame);

std::vector<std::uint8_t> buildReadReply(std::uint8_t slave, std::uint8_t function,
                                         std::span<const std::uint16_t> values);
std::vector<std::uint8_t> buildWriteSingleReply(std::uint8_t slave, std::uint16_t address,
                                                std::uint16_t value);
std::vector<std::uint8_t> buildExceptionReply(std::uint8_t slave, std::uint8_t function,
                                              std::uint8_t code);

// ---- Line timing ----

// Character time and t3.5 for a rate and character size (10 or 11 bits), rounded up to whole
// microseconds; t3.5 is fixed at 1750 us above 19200 baud.
std::chrono::microseconds characterTime(int baud, int bitsPerCharacter);
std::chrono::microseconds interFrameGap(int baud, int bitsPerCharacter);

} // namespace Project2::Rtu

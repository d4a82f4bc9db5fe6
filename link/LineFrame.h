// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Project2 {

// One frame as it went over the line, decoded once when it was captured. Plain fields only, so
// the line view, `vexo-cli -v` and the tests read the same thing without decoding again.
struct LineFrame
{
    enum class Direction : std::uint8_t {
        Sent,     // a request we wrote
        Received, // bytes heard while waiting for an answer
        Stale,    // bytes found on the line before a request: nobody waited for them
        None      // no answer: nothing heard within the response timeout
    };

    // What the frame means to the master; the line view colours by it.
    enum class Outcome : std::uint8_t {
        Request,
        Answer,    // the expected answer, good CRC
        Exception, // the slave answered with an exception code
        BadCrc,    // a frame of the right shape whose CRC does not match
        Incomplete,
        BadReply, // a whole frame with a good CRC that is not the answer (other slave, function,
                  // byte count, write echo)
        Noise,    // bytes that form no frame at all
        Late,     // stale bytes: a reply that came after its master gave up, or chatter
        NoAnswer
    };

    enum class Crc : std::uint8_t { None, Good, Bad };

    std::uint64_t sequence = 0;
    std::chrono::steady_clock::time_point monotonic{};
    std::chrono::system_clock::time_point wall{};
    std::chrono::microseconds sincePrevious{-1}; // -1: the first frame since connect
    std::chrono::microseconds responseTime{-1};  // answers: from the request's end on the wire

    Direction direction = Direction::Sent;
    Outcome outcome = Outcome::Request;
    Crc crc = Crc::None;
    bool echo = false;  // the request came back in front of what followed (adapter echo)
    bool noise = false; // bytes around the frame that belong to no frame

    std::vector<std::uint8_t> bytes; // exactly as written or read, CRC included

    // Decoding; zero where the frame does not carry it.
    std::uint8_t slave = 0;
    std::uint8_t function = 0;         // without the exception flag
    std::uint16_t address = 0;         // start or register address (a read's answer: its request's)
    std::uint16_t count = 0;           // requests 03/04/10: register count
    std::vector<std::uint16_t> values; // answers 03/04: registers; 06: the value
    std::uint8_t exceptionCode = 0;
    std::string_view exceptionName; // static text

    bool isFailure() const { return outcome != Outcome::Request && outcome != Outcome::Answer; }
};

std::string_view outcomeName(LineFrame::Outcome outcome); // "answer", "bad CRC", ...
std::string_view functionName(std::uint8_t function);     // "read holding", ...

} // namespace Project2

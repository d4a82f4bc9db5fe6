// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace Project2::Sim {

// Line faults that a test or a trainer injects into the ballast's replies.
enum class FaultKind {
    Crc,            // last CRC byte damaged
    Noise,          // garbage bytes before the reply
    Late,           // reply held back by a number of milliseconds
    Short,          // reply cut off before its end
    Exception,      // an exception code instead of the answer; the request is not carried out
    Trailing,       // extra bytes after the frame
    WrongId,        // another slave's address
    WrongFunction,  // another function code
    ByteCountShort, // a read answered with one register fewer (consistent frame, good CRC)
    ByteCountLong,  // a read answered with one register more
    Echo,           // a write echoed with another value
    Drop,           // the request is damaged on its way: the ballast hears a broken frame
};

inline constexpr std::size_t FaultKindCount = 12;

std::optional<FaultKind> faultKindFromName(std::string_view name);
std::string_view faultKindName(FaultKind kind);
// Kinds that take a parameter: late <ms>, exception <code>; and its value when none is given:
// later than any master's response timeout, and "server device failure".
bool faultTakesParameter(FaultKind kind);
int defaultFaultParameter(FaultKind kind);

class FaultInjector
{
public:
    explicit FaultInjector(std::uint32_t seed = 1)
        : mRandom(seed)
    {}

    // Fires on each reply it applies to with this probability (0..1).
    void armProbability(FaultKind kind, double probability, int parameter = 0);
    // Lets `skip` replies it applies to pass, then fires on the next `count`.
    void armNext(FaultKind kind, long count, int parameter = 0, long skip = 0);
    void clear();

    // Decided before the request is carried out: the request never arrives intact.
    bool dropRequest();
    // Decided before the request is carried out: the exception code to answer instead.
    std::optional<std::uint8_t> exceptionInstead();
    // Random bytes for a disturbance of the line between frames.
    std::vector<std::uint8_t> noise(std::size_t count);
    // Applies the armed faults to a reply about to go out; returns the extra delay.
    std::chrono::milliseconds corrupt(std::vector<std::uint8_t> &reply);

    std::uint64_t injected(FaultKind kind) const { return rule(kind).injected; }
    std::uint64_t injectedTotal() const;
    // "crc p=0.1 late(800) next=2" for the console; "none" when nothing is armed.
    std::string describeArmed() const;
    // "crc=3 late=1" of the kinds injected so far.
    std::string describeInjected() const;

private:
    struct Rule
    {
        bool armed = false;
        double probability = 0;
        long remaining = -1; // >= 0: the "next N" form
        long skip = 0;       // chances to let pass first, in that form
        int parameter = 0;
        std::uint64_t injected = 0;
    };

    Rule &rule(FaultKind kind) { return mRules[static_cast<std::size_t>(kind)]; }
    const Rule &rule(FaultKind kind) const { return mRules[static_cast<std::size_t>(kind)]; }
    bool fires(FaultKind kind);
    std::uint8_t randomByte();

    std::array<Rule, FaultKindCount> mRules{};
    std::mt19937 mRandom;
};

} // namespace Project2::Sim

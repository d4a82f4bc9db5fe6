// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/FaultInjector.h"

#include "link/RtuCodec.h"

#include <algorithm>
#include <cstdio>

namespace Project2::Sim {

namespace {

// Spoils or replaces replies on demand, so that a master's error handling can be exercised. Each
// fault kind has one rule, armed with a probability or for a number of uses; fires() decides on
// it, uses up its count and adds to its tally. dropRequest() and exceptionInstead() ask about
// faults that take the place of a normal reply, while corrupt() edits a finished frame in place
// and returns its delay. Arming a kind replaces its earlier setting, and tallies outlast clear().
struct Named
{
    FaultKind kind;
    std::string_view name;
};

// faultKindName() indexes this table by enum value, so the entries must stand in the order of
// FaultKind.
constexpr std::array<Named, FaultKindCount> Names{{
    {FaultKind::Crc, "crc"},
    {FaultKind::Noise, "noise"},
    {FaultKind::Late, "late"},
    {FaultKind::Short, "short"},
    {FaultKind::Exception, "exception"},
    {FaultKind::Trailing, "trailing"},
    {FaultKind::WrongId, "wrong-id"},
    {FaultKind::WrongFunction, "wrong-function"},
    {FaultKind::ByteCountShort, "bytecount-short"},
    {FaultKind::ByteCountLong, "bytecount-long"},
    {FaultKind::Echo, "echo"},
    {FaultKind::Drop, "drop"},
}};

bool isException(const std::vector<std::uint8_t> &reply)
{
    return reply.size() >= 2 && (reply[1] & Rtu::ExceptionFlag) != 0;
}

bool isReadReply(const std::vector<std::uint8_t> &reply)
{
    return reply.size() >= 5 &&
           (reply[1] == Rtu::ReadHoldingRegisters || reply[1] == Rtu::ReadInputRegisters);
}

// Eight bytes: id, function, then two each for register, value and CRC.
bool isWriteReply(const std::vector<std::uint8_t> &reply)
{
    return reply.size() == 8 && reply[1] == Rtu::WriteSingleRegister;
}

// The frame must still end in its old CRC, as the last two bytes are cut off unseen. Called after
// a line fault, this would hide the damage.
void recrc(std::vector<std::uint8_t> &frame)
{
    frame.resize(frame.size() - 2);
    Rtu::appendCrc(frame);
}

} // namespace

std::optional<FaultKind> faultKindFromName(std::string_view name)
{
    for (const auto &n : Names)
        if (n.name == name)
            return n.kind;
    return std::nullopt;
}

std::string_view faultKindName(FaultKind kind)
{
    return Names[static_cast<std::size_t>(kind)].name;
}

bool faultTakesParameter(FaultKind kind)
{
    return kind == FaultKind::Late || kind == FaultKind::Exception;
}

int defaultFaultParameter(FaultKind kind)
{
    switch (kind) {
    case FaultKind::Late:
        return 2000;
    case FaultKind::Exception:
        return 4;
    default:
        return 0;
    }
}

// remaining = -1 marks probability mode, in which fires() does not look at skip. A probability of
// 0 disarms the kind.
void FaultInjector::armProbability(FaultKind kind, double probability, int parameter)
{
    Rule &r = rule(kind);
    r.armed = probability > 0;
    r.probability = std::clamp(probability, 0.0, 1.0);
    r.remaining = -1;
    r.parameter = parameter;
}

void FaultInjector::armNext(FaultKind kind, long count, int parameter, long skip)
{
    Rule &r = rule(kind);
    r.armed = count > 0;
    r.probability = 0;
    r.remaining = std::max(0L, count);
    r.skip = std::max(0L, skip);
    r.parameter = parameter;
}

void FaultInjector::clear()
{
    for (auto &r : mRules) {
        r.armed = false;
        r.remaining = -1;
    }
}

// Asking has side effects, so ask only when the fault can apply. With next 2 skip 1, the first
// call passes, the second and third fire, and the rule is then disarmed.
bool FaultInjector::fires(FaultKind kind)
{
    Rule &r = rule(kind);
    if (!r.armed)
        return false;
    if (r.remaining >= 0) {
        if (r.skip > 0) {
            --r.skip;
            return false;
        }
        if (--r.remaining <= 0)
            r.armed = false;
    } else if (std::uniform_real_distribution<double>(0, 1)(mRandom) >= r.probability) {
        return false;
    }
    ++r.injected;
    return true;
}

std::uint8_t FaultInjector::randomByte()
{
    return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(mRandom));
}

bool FaultInjector::dropRequest()
{
    return fires(FaultKind::Drop);
}

std::optional<std::uint8_t> FaultInjector::exceptionInstead()
{
    if (!fires(FaultKind::Exception))
        return std::nullopt;
    // Still valid after the last counted use, since fires() clears armed but not parameter.
    return static_cast<std::uint8_t>(rule(FaultKind::Exception).parameter);
}

std::vector<std::uint8_t> FaultInjector::noise(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    for (auto &b : bytes)
        b = randomByte();
    return bytes;
}

std::chrono::milliseconds FaultInjector::corrupt(std::vector<std::uint8_t> &reply)
{
    // The indexing and size arithmetic below rely on at least id, function and CRC being there.
    if (reply.size() < 4)
        return std::chrono::milliseconds(0);

    // Content faults first, each leaving a frame with a good CRC, so that the master has to
    // notice the content itself.
    if (isReadReply(reply) && !isException(reply)) {
        // Takes the last register, two bytes, off both data and count: a one-register reply is
        // left with count 0. When this fires, ByteCountLong is not asked and keeps its count.
        if (reply[2] >= 2 && fires(FaultKind::ByteCountShort)) {
            reply.erase(reply.end() - 4, reply.end() - 2);
            reply[2] = static_cast<std::uint8_t>(reply[2] - 2);
            recrc(reply);
        } else if (reply[2] <= 248 && fires(FaultKind::ByteCountLong)) {
            // Gives at most 248 + 2 = 250 data bytes, the 125 registers a Modbus read can return.
            reply.insert(reply.end() - 2, {0, 0});
            reply[2] = static_cast<std::uint8_t>(reply[2] + 2);
            recrc(reply);
        }
    }
    // Index 5 is the low byte of the echoed value; 255 wraps to 0 without a carry. This must
    // precede WrongFunction, which would make isWriteReply() fail.
    if (isWriteReply(reply) && fires(FaultKind::Echo)) {
        reply[5] = static_cast<std::uint8_t>(reply[5] + 1);
        recrc(reply);
    }
    if (fires(FaultKind::WrongId)) {
        // Yields a different id within 1..247: 1 becomes 2, 247 becomes 1.
        reply[0] = static_cast<std::uint8_t>(reply[0] % 247 + 1);
        recrc(reply);
    }
    if (fires(FaultKind::WrongFunction)) {
        reply[1] ^= 0x01;
        recrc(reply);
    }

    // Then the line faults.
    if (fires(FaultKind::Crc))
        reply.back() ^= 0xA5;
    // The size is at least 4 here, so the subtraction cannot wrap; 8 bytes become 5.
    if (fires(FaultKind::Short))
        reply.resize(std::max<std::size_t>(1, reply.size() - 3));
    if (fires(FaultKind::Trailing)) {
        const int extra = std::uniform_int_distribution<int>(1, 3)(mRandom);
        for (int i = 0; i < extra; ++i)
            reply.push_back(randomByte());
    }
    // The last edit, because bytes put in front shift every position in the frame.
    if (fires(FaultKind::Noise)) {
        const int extra = std::uniform_int_distribution<int>(1, 3)(mRandom);
        for (int i = 0; i < extra; ++i)
            reply.insert(reply.begin(), randomByte());
    }
    // The frame is not touched for this fault; the waiting is left to the caller.
    if (fires(FaultKind::Late))
        return std::chrono::milliseconds(rule(FaultKind::Late).parameter);
    return std::chrono::milliseconds(0);
}

std::uint64_t FaultInjector::injectedTotal() const
{
    std::uint64_t total = 0;
    for (const auto &r : mRules)
        total += r.injected;
    return total;
}

// The result reads, for example, "crc p=0.5 late(2000) next=3 skip=1".
std::string FaultInjector::describeArmed() const
{
    std::string out;
    for (const auto &n : Names) {
        const Rule &r = rule(n.kind);
        if (!r.armed)
            continue;
        if (!out.empty())
            out += ' ';
        out += n.name;
        if (faultTakesParameter(n.kind))
            out += "(" + std::to_string(r.parameter) + ")";
        if (r.remaining >= 0) {
            out += " next=" + std::to_string(r.remaining);
            if (r.skip > 0)
                out += " skip=" + std::to_string(r.skip);
        } else {
            char p[32];
            std::snprintf(p, sizeof p, " p=%g", r.probability);
            out += p;
        }
    }
    return out.empty() ? "none" : out;
}

// Empty when nothing has fired, which lets Console::stats() leave out the parentheses.
std::string FaultInjector::describeInjected() const
{
    std::string out;
    for (const auto &n : Names) {
        const Rule &r = rule(n.kind);
        if (r.injected == 0)
            continue;
        if (!out.empty())
            out += ' ';
        out += std::string(n.name) + "=" + std::to_string(r.injected);
    }
    return out;
}

} // namespace Project2::Sim

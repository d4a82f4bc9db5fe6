// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/support/SimStats.h"

#include "tests/support/SimProcess.h"

#include <stdexcept>

namespace Project2::Bench {

namespace {

std::uint64_t counter(const std::string &reply, const std::string &name)
{
    // The leading space and the "=" make this match a whole name, so "requests" is not found at
    // the end of a longer key such as "bad-requests=".
    const std::string key = " " + name + "=";
    const auto at = reply.find(key);
    if (at == std::string::npos)
        throw std::runtime_error("the simulator's stats lack " + name + ": " + reply);
    // Conversion stops at the first character that is no digit, so the counters that follow in the
    // reply do no harm.
    return std::stoull(reply.substr(at + key.size()));
}

} // namespace

SimCounters SimCounters::operator-(const SimCounters &earlier) const
{
    // The counters are unsigned: the right-hand side has to be the older reading, or a difference
    // wraps to a huge number.
    return {requests - earlier.requests, replies - earlier.replies,
            gapViolations - earlier.gapViolations};
}

SimCounters &SimCounters::operator+=(const SimCounters &more)
{
    requests += more.requests;
    replies += more.replies;
    gapViolations += more.gapViolations;
    return *this;
}

SimCounters parseSimCounters(const std::string &statsReply)
{
    // rfind from position 0 can match only at the start, so this tests the prefix.
    if (statsReply.rfind("ok", 0) != 0)
        throw std::runtime_error("the simulator refused stats: " + statsReply);
    return {counter(statsReply, "requests"), counter(statsReply, "replies"),
            counter(statsReply, "gap-violations")};
}

SimCounters readSimCounters(Test::SimProcess &sim)
{
    return parseSimCounters(sim.command("stats"));
}

} // namespace Project2::Bench

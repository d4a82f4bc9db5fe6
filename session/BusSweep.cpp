// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/BusSweep.h"

#include "link/BallastReader.h"
#include "link/RtuCodec.h"
#include "model/ModbusExceptions.h"
#include "model/RegisterMap.h"

#include <algorithm>
#include <deque>
#include <set>

namespace Project2 {

namespace {

using Clock = std::chrono::steady_clock;

// The probe's answer: slave, function, byte count, one register, CRC.
constexpr int AnswerBytes = 7;
constexpr int RequestBytes = 8;
// How many silent addresses back a late answer is looked for.
constexpr std::size_t RecentSilent = 3;

int toMs(std::chrono::microseconds t)
{
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(t).count());
}

} // namespace

BusSweep::BusSweep(Bus &bus, Options options)
    : mBus(bus)
    , mOptions(std::move(options))
{}

std::vector<int> BusSweep::order(const std::vector<int> &remembered, int first, int last)
{
    std::vector<int> out;
    std::set<int> seen;
    for (const int a : remembered)
        if (a >= first && a <= last && seen.insert(a).second)
            out.push_back(a);
    for (int a = first; a <= last; ++a)
        if (!seen.contains(a))
            out.push_back(a);
    return out;
}

std::chrono::microseconds BusSweep::probeTimeout(const Options &o)
{
    const int bits = o.line.bitsPerCharacter();
    const auto character = Rtu::characterTime(o.line.baud, bits);
    const auto answer = Rtu::interFrameGap(o.line.baud, bits) + character * AnswerBytes;
    // Behind a gateway our wait starts when the request leaves us, before the gateway has
    // sent it on its serial side.
    return o.network ? character * RequestBytes + answer + o.networkAllowance
                     : answer + o.answerAllowance;
}

std::chrono::microseconds BusSweep::silentCost(const Options &o)
{
    // The wait itself is longer than t3.5: the silence the next request needs is kept already.
    // Behind a gateway our side spends no wire time at all: the request's is in the wait.
    const int bits = o.line.bitsPerCharacter();
    const auto request = o.network ? std::chrono::microseconds(0)
                                   : Rtu::characterTime(o.line.baud, bits) * RequestBytes;
    return request + std::chrono::milliseconds(toMs(probeTimeout(o)));
}

BusSweep::Heard BusSweep::probe(int address, int timeoutMs, bool &exceptionAnswer,
                                const std::stop_token &stop)
{
    ModbusClient::RequestBounds bounds;
    bounds.timeoutMs = timeoutMs;
    bounds.retries = 0;
    bounds.silenceIsQuiet = true;
    std::vector<std::uint16_t> values;
    const RequestOutcome outcome =
        mBus.readRegisters(address, ProbeRegister, 1, values, bounds, stop);
    exceptionAnswer = false;
    // Any exception of the slave's own is an answer, whatever its verdict: somebody is there. A
    // gateway's own exceptions say that nobody answered it.
    if (outcome.exceptionCode != 0) {
        exceptionAnswer = exceptionFromSlave(outcome.exceptionCode);
        return exceptionAnswer ? Heard::Answer : Heard::Nothing;
    }
    switch (outcome.result) {
    case RequestOutcome::Result::Done:
        return Heard::Answer;
    case RequestOutcome::Result::Refused:
        exceptionAnswer = true;
        return Heard::Answer;
    case RequestOutcome::Result::LineFault:
        return outcome.noAnswer ? Heard::Nothing : Heard::SomethingElse;
    case RequestOutcome::Result::NotConnected:
        return Heard::LineClosed;
    case RequestOutcome::Result::Stopped:
        break;
    }
    return Heard::Stopped;
}

SweptBallast BusSweep::identify(int address, bool exceptionAnswer, const std::stop_token &stop)
{
    SweptBallast ballast;
    ballast.address = address;
    ballast.exceptionAnswer = exceptionAnswer;
    BallastReader(mBus, address).readIdentity(ballast.deviceType, ballast.firmware, stop);
    return ballast;
}

SweepReport BusSweep::run(std::stop_token stop, const ProgressHandler &progress,
                          const FoundHandler &foundHandler)
{
    const auto started = Clock::now();
    SweepReport report;
    const std::vector<int> addresses = order(mOptions.remembered, mOptions.first, mOptions.last);
    const std::set<int> remembered(mOptions.remembered.begin(), mOptions.remembered.end());
    const int shortWait = std::min(mOptions.fullTimeoutMs, toMs(probeTimeout(mOptions)));
    std::set<int> found;
    std::set<int> askAgain; // heard something other than the answer asked for
    std::deque<int> recentSilent;

    // False when the sweep must end.
    auto ask = [&](int address, int timeoutMs) {
        bool exceptionAnswer = false;
        ++report.probes;
        const std::uint64_t strayBefore = mBus.StrayBytesHeard();
        const Heard heard = probe(address, timeoutMs, exceptionAnswer, stop);
        // A late answer heard around this probe: one of the last few silent addresses was too
        // slow (on a loaded machine an answer may come more than one probe late).
        if (mBus.StrayBytesHeard() != strayBefore)
            for (const int late : recentSilent)
                askAgain.insert(late);
        switch (heard) {
        case Heard::Answer:
            if (found.insert(address).second) {
                report.found.push_back(identify(address, exceptionAnswer, stop));
                if (foundHandler && !stop.stop_requested())
                    foundHandler(report.found.back());
            }
            askAgain.erase(address);
            return true;
        case Heard::Nothing:
            recentSilent.push_back(address);
            if (recentSilent.size() > RecentSilent)
                recentSilent.pop_front();
            return true;
        case Heard::SomethingElse:
            askAgain.insert(recentSilent.begin(), recentSilent.end());
            askAgain.insert(address);
            return true;
        case Heard::LineClosed:
            report.lineError = "the port is closed";
            return false;
        case Heard::Stopped:
            break;
        }
        return false;
    };

    const std::size_t total = addresses.size();
    for (std::size_t i = 0; i < addresses.size() && !stop.stop_requested(); ++i) {
        const int address = addresses[i];
        if (progress)
            progress(SweepProgress{address, i, total});
        const bool full = remembered.contains(address);
        if (!ask(address, full ? mOptions.fullTimeoutMs : shortWait))
            break;
    }
    // The late and the garbled, once more with the whole wait.
    if (report.lineError.empty())
        for (const int address : std::vector<int>(askAgain.begin(), askAgain.end())) {
            if (stop.stop_requested() || found.contains(address))
                continue;
            if (!ask(address, mOptions.fullTimeoutMs))
                break;
        }
    report.cancelled = stop.stop_requested();
    report.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    return report;
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/BatchLampReset.h"

#include "link/BallastOnBus.h"
#include "model/RegisterMap.h"

#include <chrono>
#include <thread>

namespace Project2 {

namespace {

using Outcome = BallastResult::Outcome;
using Step = BallastResult::Step;
using LampTime = std::pair<std::uint16_t, std::uint16_t>;

// A ballast may take a moment to clear its counters after the command.
constexpr auto ClearDeadline = std::chrono::seconds(3);
// Pause between two reads of the lamp's time, which leaves room for at most about 30 reads within
// the deadline.
constexpr auto ClearPoll = std::chrono::milliseconds(100);

RequestOutcome readLampTime(const BallastOnBus &ballast, std::optional<LampTime> &time,
                            const std::stop_token &stop)
{
    // The minutes follow the hours (30010, 30011): one request for both.
    std::vector<std::uint16_t> registers;
    // On failure `time` stays as the caller passed it.
    const RequestOutcome outcome =
        ballast.readRegisters(LampResource_Hours.GetAddress(), 2, registers, stop);
    if (outcome.done())
        time = LampTime{registers[0], registers[1]};
    return outcome;
}

// The command went out: what the lamp's time reads now, until it is zero or the deadline.
void readCleared(const BallastOnBus &ballast, BallastResult &r)
{
    const auto deadline = std::chrono::steady_clock::now() + ClearDeadline;
    while (true) {
        // Emptied before each read, because a failed read does not touch it and the time of an
        // earlier pass would otherwise stand as the latest.
        r.lampTimeAfter.reset();
        // The empty stop token keeps a cancelled batch from cutting off the read-back of a command
        // already sent.
        const RequestOutcome read = readLampTime(ballast, r.lampTimeAfter, {});
        if (read.done() && *r.lampTimeAfter == LampTime{0, 0}) {
            r.outcome = Outcome::Done;
            return;
        }
        // Looked at after the read, so at least one read is made, and a failed one is repeated
        // until time runs out. The last read decides: 0 h 1 min gives Differs, no answer gives a
        // failure at ReadBack.
        if (std::chrono::steady_clock::now() >= deadline) {
            if (read.done())
                r.outcome = Outcome::Differs;
            else
                r.failAt(Step::ReadBack, read);
            return;
        }
        std::this_thread::sleep_for(ClearPoll);
    }
}

BallastResult resetLamp(Bus &bus, int address, const std::stop_token &stop)
{
    const BallastOnBus ballast(bus, address);
    BallastResult r;
    // Read before the login, so a ballast that does not answer is left with no level to give back.
    if (const RequestOutcome read = readLampTime(ballast, r.lampTimeBefore, stop); !read.done()) {
        r.failAt(Step::Read, read);
        return r;
    }
    BallastLogin login;
    if (const RequestOutcome entered = ballast.enterLevel(ServiceLevel::SuperService, login, stop);
        !entered.done()) {
        r.failAt(Step::Login, entered);
    } else if (const RequestOutcome sent = ballast.resetLampResource(stop); !sent.done()) {
        r.failAt(Step::Write, sent);
    } else {
        readCleared(ballast, r);
    }
    // Reached after a failed login or command as well as after success. An earlier failure keeps
    // its step and request; a Done, Differs or Stopped result is replaced by the logout failure,
    // while the lamp times already read stay in it.
    if (const RequestOutcome left = ballast.leaveLevel(login);
        !left.done() && r.outcome != Outcome::Failed)
        r.failAt(Step::Logout, left);
    return r;
}

} // namespace

BatchJob::Action LampResetAction(Bus &bus)
{
    return
        [&bus](int address, const std::stop_token &stop) { return resetLamp(bus, address, stop); };
}

} // namespace Project2

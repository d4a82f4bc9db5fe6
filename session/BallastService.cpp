// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/BallastService.h"

#include "model/RegisterMap.h"

#include <algorithm>

namespace Project2 {

namespace {

using Outcome = Backup::WriteResult::Outcome;
using Result = RequestOutcome::Result;

// Raises a ballast's access level, puts it back, and writes single settings with a check of what
// the ballast then holds. EnterLevel records in a BallastLogin what it found and whether it wrote
// a code; LeaveLevel needs that same record afterwards. withRetries repeats a request only after a
// line fault, since a refusal or a stop is a final answer, and makes at least one attempt.
template <typename Request> RequestOutcome withRetries(int attempts, Request &&request)
{
    RequestOutcome outcome;
    for (int i = 0; i < std::max(1, attempts); ++i) {
        outcome = request();
        if (outcome.result != Result::LineFault)
            break;
    }
    return outcome;
}

RequestOutcome readLevel(Bus &bus, int slave, ServiceLevel &level, const std::stop_token &stop)
{
    std::vector<std::uint16_t> login;
    const RequestOutcome outcome =
        bus.readRegisters(slave, InputServiceLogin.GetAddress(), 1, login, stop);
    // A failed read counts as Normal, so check the outcome before relying on the level.
    level = outcome.done() ? serviceLevelFromLogin(login[0]) : ServiceLevel::Normal;
    return outcome;
}

} // namespace

RequestOutcome EnterLevel(Bus &bus, int slave, ServiceLevel wanted, BallastLogin &login,
                          const std::stop_token &stop)
{
    RequestOutcome outcome = readLevel(bus, slave, login.before, stop);
    login.now = login.before;
    if (!outcome.done() || levelAllows(login.before, wanted))
        return outcome;
    outcome = bus.writeRegister(slave, InputServiceLogin.GetAddress(), loginCodeFor(wanted), stop);
    if (!outcome.done())
        return outcome;
    // Set before the check, so that LeaveLevel restores the old level even if the read below fails
    // or shows a refusal. That read takes no stop token: the code has been sent, and its effect
    // must be known.
    login.changed = true;
    outcome = readLevel(bus, slave, login.now, {});
    if (outcome.done() && !levelAllows(login.now, wanted)) {
        outcome.result = Result::Refused;
        outcome.detail = "the ballast did not accept the access code";
    }
    return outcome;
}

RequestOutcome LeaveLevel(Bus &bus, int slave, const BallastLogin &login)
{
    if (!login.changed)
        return RequestOutcome{Result::Done, 0, false, {}};
    // Runs without a stop token, so a stopped job still gives the level back.
    return withRetries(2, [&] {
        return bus.writeRegister(slave, InputServiceLogin.GetAddress(), loginCodeFor(login.before));
    });
}

void WriteAndReadBack(Bus &bus, int slave, Backup::WriteResult &result, int attempts,
                      const std::stop_token &stop)
{
    const std::uint16_t n = result.setting->registerNumber();
    const RequestOutcome written =
        withRetries(attempts, [&] { return bus.writeRegister(slave, n, result.value, stop); });
    result.detail = written.detail;
    switch (written.result) {
    case Result::Done:
        break;
    case Result::Refused:
        result.outcome = Outcome::Refused;
        result.exceptionCode = written.exceptionCode;
        return;
    case Result::Stopped:
        result.outcome = Outcome::NotAttempted;
        return;
    case Result::LineFault:
    case Result::NotConnected:
        result.outcome = Outcome::NotWritten;
        return;
    }
    std::vector<std::uint16_t> back;
    // Not stoppable either, because the value has already been written. If this read fails the
    // result is Unconfirmed, not NotWritten.
    const RequestOutcome read =
        withRetries(attempts, [&] { return bus.readRegisters(slave, n, 1, back); });
    if (!read.done()) {
        result.outcome = Outcome::Unconfirmed;
        result.detail = read.detail;
        return;
    }
    result.readBack = back[0];
    // If 50 was written and 40 is read back, the outcome is Changed and readBack keeps the 40.
    result.outcome = back[0] == result.value ? Outcome::Took : Outcome::Changed;
}

} // namespace Project2

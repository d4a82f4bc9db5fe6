// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/BallastOnBus.h"

#include "model/AccessCodes.h"

#include <algorithm>
#include <utility>

namespace Project2 {

namespace {

using Result = RequestOutcome::Result;
using Outcome = WriteReadBack::Outcome;

// Tries a request until it is done, refused or out of tries; a line fault is worth another try,
// a closed port or a stop is not.
template <typename Request> RequestOutcome withRetries(int attempts, Request &&request)
{
    RequestOutcome outcome;
    // Zero or negative attempts still give one try, so the outcome returned is that of a real
    // request and not a default one.
    for (int i = 0; i < std::max(1, attempts); ++i) {
        outcome = request();
        if (outcome.result != Result::LineFault)
            break;
    }
    return outcome;
}

} // namespace

// The copy shares the witness, so writes made through it are heard as well; the witness must
// outlive the copy too.
BallastOnBus::BallastOnBus(const BallastOnBus &other, BusTurn turn)
    : BallastReader(other, turn)
    , mWitness(other.mWitness)
{}

RequestOutcome BallastOnBus::writeRegister(std::uint16_t number, std::uint16_t value,
                                           std::stop_token stop) const
{
    return inTurn(stop, [&](int slave) {
        RequestOutcome outcome = bus().writeHeld(slave, number, value);
        // Only an acknowledged write is told. One whose answer was lost is not, although the
        // ballast may have taken it.
        if (outcome.done() && mWitness)
            mWitness->writeTook(number, value);
        return outcome;
    });
}

WriteReadBack BallastOnBus::writeAndReadBack(std::uint16_t number, std::uint16_t value,
                                             int attempts, std::stop_token stop) const
{
    WriteReadBack result;
    const RequestOutcome written =
        withRetries(attempts, [&] { return writeRegister(number, value, stop); });
    // Kept for the early returns below, so that a refused, stopped or failed write carries its own
    // detail; a failed read-back replaces it.
    result.detail = written.detail;
    switch (written.result) {
    case Result::Done:
        break;
    case Result::Refused:
        result.outcome = Outcome::Refused;
        result.exceptionCode = written.exceptionCode;
        return result;
    case Result::Stopped:
        result.outcome = Outcome::NotAttempted;
        return result;
    case Result::LineFault:
    case Result::NotConnected:
        result.outcome = Outcome::NotWritten;
        return result;
    }
    std::vector<std::uint16_t> back;
    const RequestOutcome read =
        withRetries(attempts, [&] { return readRegisters(number, 1, back); });
    if (!read.done()) {
        result.outcome = Outcome::Unconfirmed;
        result.detail = read.detail;
        return result;
    }
    result.readBack = back[0];
    // Writing 500 and reading back 500 gives Took; reading back 450 gives Changed, with 450 in
    // readBack for the caller.
    result.outcome = back[0] == value ? Outcome::Took : Outcome::Changed;
    return result;
}

RequestOutcome BallastOnBus::requestLevel(ServiceLevel level, ServiceLevel &now,
                                          std::stop_token stop) const
{
    // Set before the write, so a caller whose request fails is left with the lowest level and not
    // an old one.
    now = ServiceLevel::Normal;
    const RequestOutcome outcome =
        writeRegister(InputServiceLogin.GetAddress(), loginCodeFor(level), std::move(stop));
    if (!outcome.done())
        return outcome;
    // Done here means only that the level was read. Whether the code was accepted shows in `now`,
    // which the caller has to compare with the level asked for.
    return readServiceLevel(now);
}

RequestOutcome BallastOnBus::enterLevel(ServiceLevel wanted, BallastLogin &login,
                                        std::stop_token stop) const
{
    RequestOutcome outcome = readServiceLevel(login.before, stop);
    login.now = login.before;
    // A level that is already high enough returns Done with no code written. login.changed is not
    // touched on this path, so the caller should pass a fresh BallastLogin, or leaveLevel() acts
    // on an old mark.
    if (!outcome.done() || levelAllows(login.before, wanted))
        return outcome;
    outcome = writeRegister(InputServiceLogin.GetAddress(), loginCodeFor(wanted), stop);
    // A code whose answer was lost may still have been taken: the old level is given back then
    // too, so that no ballast stays in service mode because a reply went missing.
    login.changed = outcome.result == Result::Done || outcome.result == Result::LineFault;
    if (!outcome.done())
        return outcome;
    outcome = readServiceLevel(login.now);
    // The write itself was acknowledged, so a rejected code shows only in the level read back.
    // login.changed stays true here, and leaveLevel() still writes the code of the old level.
    if (outcome.done() && !levelAllows(login.now, wanted)) {
        outcome.result = Result::Refused;
        outcome.detail = "the ballast did not accept the access code";
    }
    return outcome;
}

RequestOutcome BallastOnBus::leaveLevel(const BallastLogin &login) const
{
    // Nothing was asked of the ballast, so this counts as done without using the line.
    if (!login.changed)
        return RequestOutcome{Result::Done, 0, false, {}};
    // Only a line fault leads to the second try; a refusal or a closed port ends it at once.
    // Repeating is harmless, as both tries write the same code.
    return withRetries(2, [&] {
        return writeRegister(InputServiceLogin.GetAddress(), loginCodeFor(login.before));
    });
}

RequestOutcome BallastOnBus::resetLampResource(std::stop_token stop) const
{
    // Sent once and not read back: Done says that the ballast acknowledged the command, and a line
    // fault leaves open whether it was carried out.
    return writeRegister(CommandResetLampResource.GetAddress(), AccessCodes::ResetLampResource,
                         std::move(stop));
}

RequestOutcome BallastOnBus::resetMaxPoints(std::stop_token stop) const
{
    return writeRegister(CommandResetMaxPoints.GetAddress(), AccessCodes::ResetMaxPoints,
                         std::move(stop));
}

} // namespace Project2

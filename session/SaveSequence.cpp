// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/SaveSequence.h"

#include "link/ExchangePass.h"
#include "link/VexoModbusClass.h"
#include "model/AccessCodes.h"
#include "model/RegisterMap.h"

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace Project2 {

namespace {

using Clock = std::chrono::steady_clock;
using End = SaveOutcome::End;

// The four line registers, in the order DecodeLine() takes them.
const VexoDataClass *const LineCells[4] = {&DeviceModbusAddress, &DeviceModbusBaudRate,
                                           &DeviceModbusParity, &DeviceModbusStopBits};

// A pause that a stop request ends at once.
void pause(std::chrono::milliseconds duration, const std::stop_token &stop)
{
    std::mutex lock;
    std::condition_variable_any woken;
    std::unique_lock guard(lock);
    woken.wait_for(guard, stop, duration, [] { return false; });
}

} // namespace

SaveSequence::SaveSequence(VexoModbusClass &link, Endpoint connection, Reopen reopen,
                           SaveTiming timing)
    : mLink(link)
    , mConnection(std::move(connection))
    , mReopen(std::move(reopen))
    , mTiming(timing)
{}

SaveOutcome SaveSequence::run(bool followLine, std::stop_token stop)
{
    SaveOutcome outcome;
    outcome.ballastLine = mConnection;
    stage(SaveStage::Sending);
    if (!sendEdits(outcome) || !readBallastLine(outcome))
        return outcome;
    if (!followLine)
        outcome.refusal = SaveOutcome::Refusal::None;
    if (!sendSaveCode(outcome))
        return outcome;
    if (outcome.lineChanged && followLine) {
        if (outcome.refusal == SaveOutcome::Refusal::None)
            follow(outcome, stop);
        if (outcome.end == End::NotReopened)
            return outcome;
    }
    check(outcome, stop);
    return outcome;
}

SaveOutcome::Refusal SaveSequence::DecodeLine(const std::uint16_t (&registers)[4], Endpoint &line)
{
    const auto address = registers[0];
    const auto baud = baudFromCode(registers[1]);
    const auto parity = parityFromCode(registers[2]);
    const auto stopBits = stopBitsFromCode(registers[3]);
    const bool addressUsable = address >= MinSlaveAddress && address <= MaxSlaveAddress;
    if (addressUsable)
        line.address = address;
    line.baud = baud.value_or(line.baud);
    line.parity = parity.value_or(line.parity);
    line.stopBits = stopBits.value_or(line.stopBits);
    if (!addressUsable)
        return SaveOutcome::Refusal::AddressZero;
    if (!baud || !parity || !stopBits)
        return SaveOutcome::Refusal::UnknownCode;
    return SaveOutcome::Refusal::None;
}

// The ballast is to store what the user sees: edits that have not gone out yet go first. One
// that fails on the line leaves the link's own message and the error flag, and the save waits
// for the line like a click during a line error does.
bool SaveSequence::sendEdits(SaveOutcome &outcome)
{
    ExchangeSteps::SendPendingWrites(mLink, {});
    if (!mLink.bErrorStatus)
        return true;
    outcome.end = End::EditsNotSent;
    return false;
}

// Read before the save code: they are what the ballast stores and then uses, and it may start
// on its new line as soon as it has saved, before another request could reach it at the old one.
bool SaveSequence::readBallastLine(SaveOutcome &outcome)
{
    const std::uint16_t first = LineCells[0]->GetAddress();
    std::vector<std::uint16_t> values;
    outcome.failure = mLink.ReadRegistersNow(first, 4, values);
    if (!outcome.failure.done()) {
        mLink.bErrorStatus = true;
        outcome.end = End::LineNotRead;
        return false;
    }
    std::uint16_t registers[4] = {};
    for (std::size_t i = 0; i < 4; ++i)
        registers[i] = values[LineCells[i]->GetAddress() - first];
    outcome.refusal = DecodeLine(registers, outcome.ballastLine);
    outcome.lineKnown = outcome.refusal == SaveOutcome::Refusal::None;
    outcome.lineChanged = !outcome.lineKnown ||
                          outcome.ballastLine.address != mConnection.address ||
                          outcome.ballastLine.line() != mConnection.line();
    if (!outcome.lineChanged)
        outcome.refusal = SaveOutcome::Refusal::None;
    return true;
}

// Sent once, whatever comes of it: a save is never repeated by itself. A failure reads as the
// link's own failed write would.
bool SaveSequence::sendSaveCode(SaveOutcome &outcome)
{
    const std::uint16_t n = CommandSaveSetting.GetAddress();
    outcome.failure = mLink.WriteRegisterNow(n, AccessCodes::Save);
    CommandSaveSetting.DiscardPendingWrite();
    if (outcome.failure.done())
        return true;
    if (mLink.Connected()) {
        mLink.bErrorStatus = true;
        mLink.SetStatus({StatusCode::WriteFailed, n, outcome.failure.detail, StatusColor::Red});
    }
    outcome.end = End::NotSent;
    return false;
}

// The bus stays taken through the pause: another user of the line waits rather than finding
// the port closed.
void SaveSequence::follow(SaveOutcome &outcome, const std::stop_token &stop)
{
    stage(SaveStage::SwitchingOver);
    const BusLock bus(mLink);
    mLink.Disconnect();
    pause(mTiming.switchOver, stop);
    if (stop.stop_requested() || !mReopen(outcome.ballastLine)) {
        mLink.Disconnect();
        mLink.bErrorStatus = true;
        outcome.end = End::NotReopened;
        return;
    }
    outcome.followed = true;
}

// A pending login goes out first (after a reconnection the ballast may ask for it again); then
// the state, which only an answer that comes after this may make valid in the cell.
void SaveSequence::check(SaveOutcome &outcome, const std::stop_token &stop)
{
    stage(SaveStage::Checking);
    mLink.WriteIfUpdate(InputServiceLogin);
    CommandSaveSetting.PutValue(0);
    CommandSaveSetting.DiscardPendingWrite();
    const auto deadline = Clock::now() + mTiming.outcomeWait;
    bool read = false;
    while (true) {
        std::vector<std::uint16_t> value;
        outcome.failure = mLink.ReadRegistersNow(CommandSaveSetting.GetAddress(), 1, value);
        if (outcome.failure.done()) {
            read = true;
            outcome.state = value[0];
            CommandSaveSetting.PutValueToReadRegister(outcome.state);
            if (outcome.state != AccessCodes::Save)
                break;
        }
        if (Clock::now() >= deadline || stop.stop_requested())
            break;
        pause(mTiming.outcomePoll, stop);
    }
    if (!read)
        outcome.end = End::StateNotRead;
    else if (outcome.state == 0)
        outcome.end = End::Saved;
    else if (outcome.state == AccessCodes::Save)
        outcome.end = End::StillSaving;
    else
        outcome.end = End::NotStored;
}

void SaveSequence::stage(SaveStage now) const
{
    if (mStage)
        mStage(now);
}

} // namespace Project2

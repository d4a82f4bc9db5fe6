// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/SaveSequence.h"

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

SaveSequence::SaveSequence(BallastOnBus ballast, Endpoint connection, Reopen reopen,
                           SaveTiming timing, SaveHooks hooks)
    : mBallast(std::move(ballast))
    , mConnection(std::move(connection))
    , mReopen(std::move(reopen))
    , mTiming(timing)
    , mHooks(std::move(hooks))
{}

SaveOutcome SaveSequence::run(NewLine newLine, std::stop_token stop)
{
    SaveOutcome outcome;
    outcome.ballastLine = mConnection;
    stage(SaveStage::Sending);
    if (!sendEdits(outcome) || !readBallastLine(outcome))
        return outcome;
    if (newLine == NewLine::Stay)
        outcome.refusal = SaveOutcome::Refusal::None;
    if (newLine == NewLine::Hold && leavesSharedLine(outcome)) {
        // Saved, the ballast would start on a line the others are not on (or on another's
        // address): what was written stays unsaved instead.
        outcome.refusal = SaveOutcome::Refusal::SharedLine;
        outcome.end = End::WouldLeaveLine;
        return outcome;
    }
    if (!sendSaveCode(outcome))
        return outcome;
    if (outcome.lineChanged && newLine == NewLine::Follow) {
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

bool SaveSequence::sendEdits(SaveOutcome &outcome)
{
    if (!mHooks.sendEdits || mHooks.sendEdits())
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
    outcome.failure = mBallast.readRegisters(first, 4, values);
    if (!outcome.failure.done()) {
        lineFault();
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

// Sent once, whatever comes of it: a save is never repeated by itself.
bool SaveSequence::sendSaveCode(SaveOutcome &outcome)
{
    const std::uint16_t n = CommandSaveSetting.GetAddress();
    outcome.failure = mBallast.writeRegister(n, AccessCodes::Save);
    if (mHooks.codeSent)
        mHooks.codeSent(n, outcome.failure);
    if (outcome.failure.done())
        return true;
    outcome.end = End::NotSent;
    return false;
}

// The bus stays taken through the pause: another user of the line waits rather than finding
// the port closed.
void SaveSequence::follow(SaveOutcome &outcome, const std::stop_token &stop)
{
    stage(SaveStage::SwitchingOver);
    Bus &bus = mBallast.bus();
    const BusLock lock(bus);
    bus.Disconnect();
    pause(mTiming.switchOver, stop);
    if (stop.stop_requested() || !mReopen || !mReopen(outcome.ballastLine)) {
        bus.Disconnect();
        lineFault();
        outcome.end = End::NotReopened;
        return;
    }
    outcome.followed = true;
}

// The state read last: only an answer that comes after the save code may count.
void SaveSequence::check(SaveOutcome &outcome, const std::stop_token &stop)
{
    stage(SaveStage::Checking);
    if (mHooks.checking)
        mHooks.checking();
    const auto deadline = Clock::now() + mTiming.outcomeWait;
    bool read = false;
    while (true) {
        std::vector<std::uint16_t> value;
        outcome.failure = mBallast.readRegisters(CommandSaveSetting.GetAddress(), 1, value);
        if (outcome.failure.done()) {
            read = true;
            outcome.state = value[0];
            if (mHooks.stateRead)
                mHooks.stateRead(outcome.state);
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

// Behind a gateway the serial side's rate, parity and stop bits are the gateway's, which this
// side does not know (the connection's are whatever its owner typed): only the address tells.
bool SaveSequence::leavesSharedLine(const SaveOutcome &outcome) const
{
    if (!ModbusClient::IsNetworkPort(mConnection.port))
        return outcome.lineChanged;
    return outcome.ballastLine.address != mConnection.address;
}

void SaveSequence::lineFault() const
{
    if (mHooks.lineFault)
        mHooks.lineFault();
}

void SaveSequence::stage(SaveStage now) const
{
    if (mStage)
        mStage(now);
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/SaveSequence.h"

#include "model/AccessCodes.h"
#include "model/RegisterMap.h"

#include <condition_variable>
#include <exception>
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
    bool codeSent = false;
    try {
        steps(newLine, stop, outcome, codeSent);
    } catch (const std::exception &error) {
        // A request's failures are outcomes, never exceptions: this is what no step expects (a
        // caller's reopening or hook that threw). Once the code went out, the check is what broke.
        outcome.failure = {RequestOutcome::Result::LineFault, 0, false, error.what()};
        outcome.end = codeSent ? End::CheckBroken : End::NotSent;
        lineFault();
    }
    return outcome;
}

void SaveSequence::steps(NewLine newLine, const std::stop_token &stop, SaveOutcome &outcome,
                         bool &codeSent)
{
    stage(SaveStage::Sending);
    if (!sendEdits(outcome) || !readBallastLine(outcome))
        return;
    if (newLine == NewLine::Stay)
        outcome.refusal = SaveOutcome::Refusal::None;
    if (newLine == NewLine::Hold && leavesSharedLine(outcome)) {
        // Saved, the ballast would start on a line the others are not on (or on another's
        // address): what was written stays unsaved instead.
        outcome.refusal = SaveOutcome::Refusal::SharedLine;
        outcome.end = End::WouldLeaveLine;
        return;
    }
    codeSent = true;
    sendSaveCode(outcome);
    if (outcome.lineChanged && newLine == NewLine::Follow) {
        if (outcome.refusal == SaveOutcome::Refusal::None)
            follow(outcome, stop);
        if (outcome.end == End::NotReopened)
            return;
    }
    check(outcome, stop);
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

// Sent once, whatever comes of it: a save is never repeated by itself. A request that failed
// on the line may still have reached the ballast, which then saves and moves to its new line
// with only its answer lost: the steps after it go on as after one that went well.
void SaveSequence::sendSaveCode(SaveOutcome &outcome)
{
    const std::uint16_t n = CommandSaveSetting.GetAddress();
    outcome.code = mBallast.writeRegister(n, AccessCodes::Save);
    if (mHooks.codeSent)
        mHooks.codeSent(n, outcome.code);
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
    bool reopened = false;
    if (!stop.stop_requested() && mReopen) {
        try {
            reopened = mReopen(outcome.ballastLine);
        } catch (const std::exception &error) {
            // Thrown or refused, the port is not open on the new line either way.
            outcome.failure = {RequestOutcome::Result::NotConnected, 0, false, error.what()};
        }
    }
    if (!reopened) {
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
        } else if (lineGone(outcome.failure)) {
            lineFault();
            outcome.end = End::CheckBroken;
            return;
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

// Not the ballast's silence or a spoiled answer: no request could be put on the line at all,
// its port closed or its adapter gone.
bool SaveSequence::lineGone(const RequestOutcome &request) const
{
    return request.result == RequestOutcome::Result::NotConnected || mBallast.bus().LineLost();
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

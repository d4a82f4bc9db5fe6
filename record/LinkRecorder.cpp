// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/LinkRecorder.h"

#include "link/VexoModbusClass.h"
#include "model/AccessCodes.h"
#include "model/CodeRegisters.h"
#include "model/RegisterMap.h"
#include "model/ServiceLevel.h"
#include "model/StateNames.h"

#include <algorithm>

namespace Project2::Record {

int serviceLevel(std::uint16_t login)
{
    const int level = CodeRegisters::loginLevel(login);
    return level <= 2 ? level : 0;
}

std::uint16_t recordedValue(std::size_t series, std::uint16_t raw)
{
    switch (static_cast<S>(series)) {
    case S::InputServiceLogin:
        return static_cast<std::uint16_t>(CodeRegisters::loginLevel(raw));
    case S::CommandSaveSetting:
        return CodeRegisters::saveState(raw);
    default:
        return raw;
    }
}

namespace {

// The register's name in the register table: a reader of the file sees what was written.
std::string_view registerName(std::uint16_t reg)
{
    for (const auto &named : RegisterMap::AllCells)
        if (named.number == reg)
            return named.name;
    return {};
}

} // namespace

std::span<const std::uint16_t> ClearedBy(std::uint16_t commandRegister, std::uint16_t value)
{
    static constexpr std::array<std::uint16_t, 2> LampTime{30010, 30011};
    static constexpr std::array<std::uint16_t, 6> MaximumMarks{30020, 30021, 30022,
                                                               30023, 30024, 30025};
    if (commandRegister == 40016 && value == AccessCodes::ResetLampResource)
        return LampTime;
    if (commandRegister == 40017 && value == AccessCodes::ResetMaxPoints)
        return MaximumMarks;
    return {};
}

std::string codeWriteText(std::uint16_t reg, std::optional<std::uint16_t> before,
                          std::uint16_t value)
{
    std::string text;
    if (before)
        text = std::string(CodeRegisters::russian(*CodeRegisters::meaning(reg, *before))) + " → ";
    return text + std::string(CodeRegisters::russian(*CodeRegisters::meaning(reg, value)));
}

LinkRecorder::LinkRecorder(Recorder &recorder, std::string tool, StatusWords words,
                           BallastName name)
    : mRecorder(recorder)
    , mTool(std::move(tool))
    , mWords(words ? std::move(words)
                   : StatusWords([](const LinkStatus &s) { return describe(s); }))
    , mName(std::move(name))
{}

void LinkRecorder::passEnded(const VexoModbusClass &link, bool portOpen)
{
    Stamp at = mRecorder.now();
    if (!portOpen) {
        if (mInSession)
            endSession(at);
        return;
    }
    if (mInSession && link.bConnectStatus && anotherBallast(link)) {
        endSession(at);
        // The new session starts a moment after the old one's closing row, so that no row of
        // the one sorts among the other's.
        at = Stamp{at.timeMs + 1, at.wallMs + 1};
        beginSession(link, at);
    } else if (!mInSession) {
        beginSession(link, at);
    }
    if (link.bConnectStatus)
        goodPass(link, at);
    else
        failedPass(link, at);
}

void LinkRecorder::writeAcknowledged(std::uint16_t reg, std::optional<std::uint16_t> before,
                                     std::uint16_t value)
{
    // A code is never kept, only what it meant: a recording is handed to others.
    if (CodeRegisters::isCodeRegister(reg)) {
        mRecorder.addEvent(EventKind::Write, reg, {}, {}, codeWriteText(reg, before, value));
        for (const std::uint16_t cleared : ClearedBy(reg, value))
            noteCleared(cleared);
        return;
    }
    std::optional<std::int32_t> old;
    if (before)
        old = *before;
    mRecorder.addEvent(EventKind::Write, reg, old, value, std::string(registerName(reg)));
}

// What the last good pass read is what the reset wiped; without one, the reset is on record alone.
void LinkRecorder::noteCleared(std::uint16_t reg)
{
    std::optional<std::int32_t> held;
    {
        std::lock_guard lock(mClearableLock);
        for (std::size_t s = 0; s < SeriesCount && mHaveClearable; ++s)
            if (Series[s].reg == reg)
                held = mClearable[s];
    }
    if (held)
        mRecorder.addEvent(EventKind::Cleared, reg, held, {});
}

// A recording belongs to one ballast: another slave address, or another type or firmware
// answering at the same one, begins a new session (and with it a new autosave file).
bool LinkRecorder::anotherBallast(const VexoModbusClass &link) const
{
    if (link.UnitIdentifier != mSessionAddress)
        return true;
    return mIdentityKnown && link.bDeviceNameIsRead && link.bDeviceSoftVersionIsRead &&
           (link.sDeviceName() != mSessionDevice || link.sDeviceSoftVersion() != mSessionFirmware);
}

// Called under the bus lock, so the line settings cannot change while they are copied.
void LinkRecorder::beginSession(const VexoModbusClass &link, const Stamp &at)
{
    SessionInfo info;
    info.tool = mTool;
    info.port = link.SerialPort;
    info.baudrate = link.Baudrate;
    info.parity = parityLetter(link.Parity);
    info.stopBits = stopBitsCount(link.StopBits);
    info.address = link.UnitIdentifier;
    if (mName)
        info.name = mName(info.port, info.address);
    info.startWallMs = at.wallMs;
    info.startTimeMs = at.timeMs;
    mRecorder.beginSession(info);
    // The code names the ballast's address: the port alone does not tell two ballasts apart.
    event(at, EventKind::Connected, static_cast<std::uint16_t>(info.address), {}, {}, info.port);
    mSessionAddress = info.address;
    mInSession = true;
    mLinkLost = false;
    mFailedPasses = 0;
    mHaveLast = false;
    mIdentityKnown = false;
}

void LinkRecorder::goodPass(const VexoModbusClass &link, const Stamp &at)
{
    Sample sample;
    sample.timeMs = at.timeMs;
    sample.wallMs = at.wallMs;
    sample.status = SampleStatus::Ok;
    const auto input = link.WorkAnalogInputRegister();
    const auto holding = link.WorkHoldingInputRegister();
    for (std::size_t s = 0; s < SeriesCount; ++s) {
        const std::uint16_t reg = Series[s].reg;
        const auto &element = reg >= RegisterMap::FirstHoldingRegister
                                  ? holding[reg - RegisterMap::FirstHoldingRegister]
                                  : input[reg - RegisterMap::FirstInputRegister];
        sample.values[s] = recordedValue(s, element.value_or(0));
    }
    if (!mIdentityKnown && link.bDeviceNameIsRead && link.bDeviceSoftVersionIsRead) {
        mSessionDevice = link.sDeviceName();
        mSessionFirmware = link.sDeviceSoftVersion();
        mRecorder.setSessionIdentity(mSessionDevice, mSessionFirmware);
        mIdentityKnown = true;
    }
    if (mLinkLost) {
        event(at, EventKind::LinkBack);
        mLinkLost = false;
    }
    mFailedPasses = 0;
    compare(sample, at);
    mRecorder.append(sample);
    mLast = sample;
    mHaveLast = true;
    std::lock_guard lock(mClearableLock);
    std::copy(sample.values.begin(), sample.values.end(), mClearable.begin());
    mHaveClearable = true;
}

// One event for the loss, a gap for every failed pass: the chart shows how long it lasted. A
// lone failed pass (one bad reply, tried again and failed again) is a gap and no loss: the form,
// which shows the link every half second, would hardly ever say it was lost. The loss is told
// from its first failed pass, with that pass's words.
void LinkRecorder::failedPass(const VexoModbusClass &link, const Stamp &at)
{
    if (++mFailedPasses == 1) {
        mFirstFailure = at;
        mFirstFailureWords = mWords(link.Status());
    }
    if (!mLinkLost && mFailedPasses >= FailedPassesOfALoss) {
        event(mFirstFailure, EventKind::LinkLost, 0, {}, {}, mFirstFailureWords);
        mLinkLost = true;
    }
    Sample gap;
    gap.timeMs = at.timeMs;
    gap.wallMs = at.wallMs;
    gap.status = SampleStatus::Gap;
    mRecorder.append(gap);
}

void LinkRecorder::endSession(const Stamp &at)
{
    Sample closed;
    closed.timeMs = at.timeMs;
    closed.wallMs = at.wallMs;
    closed.status = SampleStatus::Closed;
    mRecorder.append(closed);
    event(at, EventKind::Disconnected);
    mRecorder.endSession();
    mInSession = false;
    mHaveLast = false;
}

// The first good sample of a session states what is already there (state, set flags, service
// mode), so a log read from any session start tells the whole story.
void LinkRecorder::compare(const Sample &now, const Stamp &at)
{
    const bool first = !mHaveLast;
    const auto value = [](const Sample &s, S series) { return s.values[index(series)]; };

    const std::uint16_t state = value(now, S::SystemState);
    if (first || state != value(mLast, S::SystemState))
        event(at, EventKind::State, 0,
              first ? std::nullopt : std::optional<std::int32_t>(value(mLast, S::SystemState)),
              state, std::string(StateNames::SystemStateName(state)));

    flagChanges(first ? 0 : value(mLast, S::ErrorsFlags), value(now, S::ErrorsFlags), false, at);
    flagChanges(first ? 0 : value(mLast, S::CaptureErrorsFlags), value(now, S::CaptureErrorsFlags),
                true, at);

    // The ballast reports a save in the command register: the save code while it saves, then 0
    // when it is done or 0xFFFF when it failed (the sample holds the state, see recordedValue).
    const std::uint16_t saving = value(now, S::CommandSaveSetting);
    if (!first && value(mLast, S::CommandSaveSetting) == SaveStateSaving &&
        saving != SaveStateSaving) {
        if (saving == 0)
            event(at, EventKind::Save, 0, {}, 1);
        else if (saving == 0xFFFF)
            event(at, EventKind::Save, 0, {}, 0);
    }

    const auto levelOf = [&](const Sample &s) {
        const int level = value(s, S::InputServiceLogin);
        return level <= 2 ? level : 0;
    };
    const int level = levelOf(now);
    const int before = first ? 0 : levelOf(mLast);
    if (level != before) {
        if (level == 0)
            event(at, EventKind::ServiceLeft, 0, before, 0);
        else
            event(at, EventKind::ServiceEntered, 0, before, level);
    }
}

void LinkRecorder::flagChanges(std::uint16_t before, std::uint16_t now, bool captured,
                               const Stamp &at)
{
    const std::uint16_t changed = before ^ now;
    for (std::uint16_t bit = 0; bit < 16; ++bit) {
        const std::uint16_t mask = static_cast<std::uint16_t>(1u << bit);
        if (!(changed & mask))
            continue;
        const bool set = now & mask;
        const EventKind kind = captured
                                   ? (set ? EventKind::CapturedSet : EventKind::CapturedCleared)
                                   : (set ? EventKind::FlagSet : EventKind::FlagCleared);
        event(at, kind, bit, {}, {}, std::string(StateNames::ErrorFlags[bit]));
    }
}

// Uses the stamp of the pass; the Recorder's shorter addEvent would take a new one.
void LinkRecorder::event(const Stamp &at, EventKind kind, std::uint16_t code,
                         std::optional<std::int32_t> oldValue, std::optional<std::int32_t> newValue,
                         std::string text)
{
    mRecorder.addEvent(
        Event{at.timeMs, at.wallMs, kind, code, oldValue, newValue, std::move(text)});
}

} // namespace Project2::Record

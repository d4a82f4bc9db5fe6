// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/LampSequence.h"

#include <algorithm>
#include <limits>

namespace Project2::Sim {

namespace {
// Marks a state that time alone never ends; it is left only when react sees a change in the
// inputs.
constexpr double Untimed = std::numeric_limits<double>::infinity();
}

void LampSequence::powerUp()
{
    mPoweringUp = true;
    mDischarge = 0;
    mFailedIgnitions = 0;
    enter(BallastState::WaitingForMains, MainsSettle);
}

// Ignition does not count as lit, so discharge time and lit seconds start with DischargeHold.
bool LampSequence::lampLit() const
{
    return mState == BallastState::DischargeHold || mState == BallastState::Running;
}

// Decides how stopLamp ends a run: these states need the relay-off phase first, the others can go
// straight to Off.
bool LampSequence::lampRelayClosed() const
{
    switch (mState) {
    case BallastState::LampRelayOn:
    case BallastState::ElectrodeCheck:
    case BallastState::ElectrodeHeating:
    case BallastState::Ignition:
    case BallastState::DischargeHold:
    case BallastState::Running:
        return true;
    default:
        return false;
    }
}

void LampSequence::enter(BallastState state, double length)
{
    mState = state;
    mLeft = length;
    // Clears the discharge time on entry to any dark state, so each new discharge counts from
    // zero.
    if (!lampLit())
        mDischarge = 0;
}

// Spends the step phase by phase. From Off, switched on, with both protections, start mode 0 and 2
// s of heating, a 10 s step uses 7.5 s up to the end of ignition. The remaining 2.5 s go to
// DischargeHold and Running, giving one ignition and 2.5 lit seconds.
SequenceEvents LampSequence::advance(double seconds, const SequenceInputs &in)
{
    SequenceEvents ev;
    SequenceInputs now = in;
    // A long step (a sped-up clock) may pass through several short phases; each phase sees the
    // inputs, so none is skipped. The bound only guards against phases of length zero.
    for (int guard = 0; guard < 64; ++guard) {
        if (ev.switchOff)
            now.switchedOn = false; // the register is cleared by the model after this step
        // A change of state takes no time, so the new state is checked against the inputs before
        // any of the step is spent.
        if (react(now, ev))
            continue;
        // Without mains the settling time must not run down, so the rest of the step is dropped.
        if (mState == BallastState::WaitingForMains && !now.mainsOk)
            break;
        // Spends the smaller of the step and the phase: with 2 s to go and 0.5 s left in the
        // phase, 0.5 s is spent and 1.5 s carry over. A phase that ends exactly with the step is
        // finished by the next one.
        const double spent = (mLeft == Untimed || seconds < mLeft) ? seconds : mLeft;
        if (lampLit()) {
            mDischarge += spent;
            ev.litSeconds += spent;
        }
        if (spent == seconds) {
            if (mLeft != Untimed)
                mLeft -= seconds;
            break;
        }
        seconds -= mLeft;
        finishPhase(now, ev);
    }
    return ev;
}

// Conditions that end a phase at once, whatever its time; true when the phase changed.
bool LampSequence::react(const SequenceInputs &in, SequenceEvents &ev)
{
    const BallastState before = mState;
    if (!in.mainsOk) {
        if (mState != BallastState::WaitingForMains)
            enter(BallastState::WaitingForMains, MainsSettle); // relays drop, no orderly stop
        else
            mLeft = MainsSettle; // the mains must stay good for the whole settling time
        return mState != before;
    }
    if (mState == BallastState::WaitingForMains)
        return false;
    if (mState == BallastState::CriticalError) {
        // Switching off acknowledges the error; the next switch-on is a new start.
        if (!in.switchedOn)
            enter(BallastState::Off, Untimed);
        return mState != before;
    }
    if (in.overheated) {
        if (mState != BallastState::Overheat)
            enter(BallastState::Overheat, Untimed);
        return mState != before;
    }
    switch (mState) {
    case BallastState::Off:
        if (in.switchedOn)
            beginStart(in, ev);
        break;
    case BallastState::Overheat:
        enter(BallastState::Off, Untimed); // cooled down; restarts if still switched on
        break;
    case BallastState::LampRelayOff:
        break;
    default:
        if (!in.switchedOn)
            stopLamp();
        break;
    }
    return mState != before;
}

void LampSequence::beginStart(const SequenceInputs &in, SequenceEvents &ev)
{
    if (in.startMode == 7) {
        // Start forbidden: the ballast stays off and says so in its on/off register.
        ev.switchOff = true;
        enter(BallastState::Off, Untimed);
        return;
    }
    mFailedIgnitions = 0;
    enter(BallastState::Preparation, Preparation);
}

void LampSequence::stopLamp()
{
    if (lampRelayClosed())
        enter(BallastState::LampRelayOff, RelaySwitch);
    else
        enter(BallastState::Off, Untimed);
}

void LampSequence::finishIgnition(const SequenceInputs &in, SequenceEvents &ev)
{
    if (!in.lampIgnites) {
        // The electrodes are heated again before the next try, as a cold cathode would not
        // strike either; the lamp relay stays closed until the ballast gives up.
        if (++mFailedIgnitions < IgnitionAttempts) {
            enter(BallastState::ElectrodeHeating, in.heatingSeconds);
        } else {
            ev.ignitionFailed = true;
            enter(BallastState::CriticalError, Untimed);
        }
        return;
    }
    if (stopsAfterIgnition(in.startMode)) {
        ev.switchOff = true;
        stopLamp();
    } else {
        enter(BallastState::DischargeHold, DischargeHold);
    }
}

void LampSequence::finishPhase(const SequenceInputs &in, SequenceEvents &ev)
{
    switch (mState) {
    case BallastState::WaitingForMains:
        if (!in.switchedOn)
            enter(BallastState::Off, Untimed);
        else if (mPoweringUp && in.pauseSeconds > 0)
            enter(BallastState::PauseBeforeStart, in.pauseSeconds);
        else
            beginStart(in, ev);
        mPoweringUp = false;
        break;
    case BallastState::PauseBeforeStart:
        beginStart(in, ev);
        break;
    case BallastState::Preparation:
        if (in.leakageFromProtection)
            enter(BallastState::LeakageFromCableCheck, LeakageCheck);
        else
            enter(BallastState::MainsRelayOn, RelaySwitch);
        break;
    case BallastState::LeakageFromCableCheck:
        if (in.leakageFromPresent) {
            ev.leakageFromFound = true;
            ev.switchOff = true;
            enter(BallastState::Off, Untimed);
        } else {
            enter(BallastState::MainsRelayOn, RelaySwitch);
        }
        break;
    case BallastState::MainsRelayOn:
        if (in.leakageInProtection)
            enter(BallastState::LeakageInCableCheck, LeakageCheck);
        else
            enter(BallastState::LampRelayOn, RelaySwitch);
        break;
    case BallastState::LeakageInCableCheck:
        if (in.leakageInPresent) {
            ev.leakageInFound = true;
            ev.switchOff = true;
            enter(BallastState::Off, Untimed);
        } else {
            enter(BallastState::LampRelayOn, RelaySwitch);
        }
        break;
    case BallastState::LampRelayOn:
        enter(BallastState::ElectrodeCheck, ElectrodeCheck);
        break;
    case BallastState::ElectrodeCheck:
        enter(BallastState::ElectrodeHeating, in.heatingSeconds);
        break;
    case BallastState::ElectrodeHeating:
        if (stopsAfterHeating(in.startMode)) {
            ev.switchOff = true;
            stopLamp();
        } else {
            ++ev.ignitions;
            enter(BallastState::Ignition, Ignition);
        }
        break;
    case BallastState::Ignition:
        finishIgnition(in, ev);
        break;
    case BallastState::DischargeHold:
        mState = BallastState::Running; // the discharge time runs on
        mLeft = Untimed;
        break;
    case BallastState::LampRelayOff:
        enter(BallastState::Off, Untimed);
        break;
    default:
        mLeft = Untimed;
        break;
    }
}

} // namespace Project2::Sim

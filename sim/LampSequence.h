// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace Project2::Sim {

// The operating state codes the ballast reports.
enum class BallastState : std::uint16_t {
    WaitingForMains = 0,
    Off = 1,
    PauseBeforeStart = 2,
    Preparation = 3,
    ElectrodeHeating = 4,
    Ignition = 5,
    DischargeHold = 6,
    Running = 7,
    CriticalError = 8,
    Overheat = 9,
    LeakageFromCableCheck = 10,
    MainsRelayOn = 11,
    LeakageInCableCheck = 12,
    LampRelayOn = 13,
    ElectrodeCheck = 14,
    LampRelayOff = 15,
};

// What the sequence looks at on every step. It is level-driven: the on/off register, the mains
// and the temperature are read afresh each time, so a change anywhere takes effect at once.
struct SequenceInputs
{
    bool switchedOn = false;
    bool mainsOk = true;
    bool overheated = false;
    bool leakageFromProtection = true;
    bool leakageInProtection = true;
    bool leakageFromPresent = false; // a fault the checks will find
    bool leakageInPresent = false;
    double pauseSeconds = 0; // after power-up only
    double heatingSeconds = 0;
    std::uint16_t startMode = 0;
    bool lampIgnites = true; // false: an open electrode, a lamp gone hard, a loose plug
};

// What happened during a step, for the model to record.
struct SequenceEvents
{
    int ignitions = 0;
    bool switchOff = false; // the sequence ended by itself: the on/off register must read 0
    bool leakageFromFound = false;
    bool leakageInFound = false;
    bool ignitionFailed = false; // the last attempt failed: the sequence gave up
    double litSeconds = 0;       // of the step, for the lamp's operating time
};

// Start and stop of the lamp: power-up, the pause, preparation, the leakage and relay checks,
// electrode check and heating, ignition, discharge hold, running; the stop through the lamp
// relay; mains loss and overheating.
class LampSequence
{
public:
    // Phase lengths in (simulated) seconds.
    static constexpr double MainsSettle = 1.5;
    static constexpr double Preparation = 1.0;
    static constexpr double LeakageCheck = 1.0;
    static constexpr double RelaySwitch = 0.5;
    static constexpr double ElectrodeCheck = 1.0;
    static constexpr double Ignition = 0.5;
    static constexpr double DischargeHold = 1.0;
    // A lamp that does not strike is heated and tried again, this many times in all; then the
    // ballast gives up with a critical error until it is switched off.
    static constexpr int IgnitionAttempts = 3;

    void powerUp();
    SequenceEvents advance(double seconds, const SequenceInputs &in);

    BallastState state() const { return mState; }
    double pauseLeft() const { return mState == BallastState::PauseBeforeStart ? mLeft : 0; }
    // Seconds since the discharge was established (0 while the lamp is dark).
    double dischargeSeconds() const { return mDischarge; }
    bool lampLit() const;
    // In the critical error a failed ignition leaves (the only way the sequence gets there).
    bool ignitionFailed() const { return mState == BallastState::CriticalError; }

private:
    void enter(BallastState state, double length);
    bool react(const SequenceInputs &in, SequenceEvents &ev);
    void finishPhase(const SequenceInputs &in, SequenceEvents &ev);
    void beginStart(const SequenceInputs &in, SequenceEvents &ev);
    void stopLamp();
    void finishIgnition(const SequenceInputs &in, SequenceEvents &ev);
    bool lampRelayClosed() const;
    bool stopsAfterHeating(std::uint16_t mode) const { return mode >= 4 && mode <= 6; }
    bool stopsAfterIgnition(std::uint16_t mode) const { return mode >= 1 && mode <= 3; }

    BallastState mState = BallastState::WaitingForMains;
    double mLeft = MainsSettle; // time left in a timed phase
    double mDischarge = 0;
    bool mPoweringUp = true;  // the pause applies only to the start after power-up
    int mFailedIgnitions = 0; // of this start
};

} // namespace Project2::Sim

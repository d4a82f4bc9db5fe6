// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sim/LampSequence.h"

#include <cstdint>

namespace Project2::Sim {

// The electrical side of ballast and lamp, without noise or calibration: what a perfect meter
// would read in each state.
struct LampSettings
{
    double nominalPowerW = 450;
    double nominalCurrentmA = 4000;
    double heatingCurrentmA = 5000;
    bool currentStabilisation = false; // false: the level sets the lamp power
    // How far the lamp is worn, 0 (new) to 1 (far past its life): its arc voltage rises with it.
    double wear = 0;
};

struct Electrical
{
    double drawnPowerW = 0;   // from the mains
    double lampCurrentmA = 0; // in the lamp circuit (through the electrodes while heating)
    double dischargekHz = 0;
    double cathodekHz = 0;
    // The lamp needs more voltage than the ballast can give: neither the power nor the current
    // reaches its set-point.
    bool stabilisationLost = false;
};

// The lowest level the discharge can be held at; set-points below it are raised to it.
inline constexpr double MinimumStableLevel = 50;
inline constexpr double StandbyPowerW = 3;
inline constexpr double Efficiency = 0.95;

// Lamp operating point at `level` percent. A low-pressure discharge has a falling
// characteristic: its voltage rises as the current falls, so power and current do not scale
// alike. Returns power and current as fractions of nominal.
struct OperatingPoint
{
    double power;
    double current;
};
OperatingPoint operatingPoint(double levelPercent, bool currentStabilisation);

Electrical electricalState(BallastState state, double levelPercent, const LampSettings &lamp);

// A worn lamp's arc voltage relative to a new one's, and the most the ballast's output can give
// relative to a new lamp's: a lamp worn beyond 60 % can no longer be held at its set-point.
inline constexpr double WearVoltageRise = 0.5;
inline constexpr double OutputVoltageCeiling = 1.3;
double arcVoltageFactor(double wear);

// Power the ballast draws at full nominal lamp power: the reference for "% of nominal".
double nominalInputPowerW(const LampSettings &lamp);

// Temperature at the ballast's sensor: heats with the power it dissipates, towards a steady
// value, with a time constant of minutes.
class ThermalModel
{
public:
    static constexpr double AmbientC = 25;
    static constexpr double RiseAtFullLoadC = 30;
    static constexpr double TimeConstantS = 600;

    void advance(double seconds, double drawnPowerW, double nominalInputW);
    double celsius() const { return mCelsius; }
    void set(double celsius) { mCelsius = celsius; }

private:
    double mCelsius = AmbientC;
};

} // namespace Project2::Sim

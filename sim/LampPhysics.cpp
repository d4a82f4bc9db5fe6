// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/LampPhysics.h"

#include <algorithm>
#include <cmath>

namespace Project2::Sim {

namespace {

// Lamp voltage relative to nominal at current fraction i: 1 + Slope * (1 - i).
constexpr double Slope = 0.15;
constexpr double ElectronicsW = 4;
constexpr double ElectrodeOhms = 1.6; // both electrodes in series while heating

double powerAtCurrent(double i)
{
    return i * (1 + Slope * (1 - i));
}

// Inverse of powerAtCurrent on 0..1: the root of Slope*i^2 - (1+Slope)*i + p = 0.
double currentAtPower(double p)
{
    const double b = 1 + Slope;
    return (b - std::sqrt(b * b - 4 * Slope * p)) / (2 * Slope);
}

} // namespace

OperatingPoint operatingPoint(double levelPercent, bool currentStabilisation)
{
    const double level = std::clamp(levelPercent, MinimumStableLevel, 100.0) / 100;
    if (currentStabilisation)
        return {powerAtCurrent(level), level};
    return {level, currentAtPower(level)};
}

double arcVoltageFactor(double wear)
{
    return 1 + WearVoltageRise * std::clamp(wear, 0.0, 1.0);
}

namespace {

// A worn lamp at the ballast's set-point: with power held the current falls as the arc voltage
// rises, with current held the power rises; past the output ceiling both fall short.
OperatingPoint wornPoint(OperatingPoint op, double wear, bool currentStabilisation,
                         bool &stabilisationLost)
{
    const double v = arcVoltageFactor(wear);
    if (currentStabilisation)
        op.power *= v;
    else
        op.current /= v;
    stabilisationLost = v > OutputVoltageCeiling;
    if (stabilisationLost) {
        const double shortfall = OutputVoltageCeiling / v;
        op.power *= shortfall;
        op.current *= shortfall;
    }
    return op;
}

} // namespace

double nominalInputPowerW(const LampSettings &lamp)
{
    return lamp.nominalPowerW / Efficiency + ElectronicsW;
}

Electrical electricalState(BallastState state, double levelPercent, const LampSettings &lamp)
{
    Electrical e;
    e.drawnPowerW = StandbyPowerW;
    switch (state) {
    case BallastState::ElectrodeHeating: {
        const double amps = lamp.heatingCurrentmA / 1000;
        e.lampCurrentmA = lamp.heatingCurrentmA;
        e.drawnPowerW = ElectronicsW + amps * amps * ElectrodeOhms / Efficiency;
        e.cathodekHz = 68;
        break;
    }
    case BallastState::Ignition:
        // The frequency sweeps down towards resonance; little power flows until the arc strikes.
        e.lampCurrentmA = 0.2 * lamp.nominalCurrentmA;
        e.drawnPowerW = ElectronicsW + 0.1 * lamp.nominalPowerW;
        e.dischargekHz = 85;
        break;
    case BallastState::DischargeHold:
    case BallastState::Running: {
        const auto op = wornPoint(operatingPoint(levelPercent, lamp.currentStabilisation),
                                  lamp.wear, lamp.currentStabilisation, e.stabilisationLost);
        e.lampCurrentmA = op.current * lamp.nominalCurrentmA;
        e.drawnPowerW = ElectronicsW + op.power * lamp.nominalPowerW / Efficiency;
        // Dimming raises the frequency above the lamp circuit's resonance.
        const double level = std::clamp(levelPercent, MinimumStableLevel, 100.0);
        e.dischargekHz = state == BallastState::DischargeHold ? 52 : 40 + (100 - level) * 0.4;
        break;
    }
    case BallastState::Preparation:
    case BallastState::LeakageFromCableCheck:
    case BallastState::MainsRelayOn:
    case BallastState::LeakageInCableCheck:
    case BallastState::LampRelayOn:
    case BallastState::ElectrodeCheck:
    case BallastState::LampRelayOff:
        e.drawnPowerW = ElectronicsW + 2;
        break;
    default:
        break;
    }
    return e;
}

void ThermalModel::advance(double seconds, double drawnPowerW, double nominalInputW)
{
    const double load = nominalInputW > 1 ? std::clamp(drawnPowerW / nominalInputW, 0.0, 2.0) : 0;
    const double target = AmbientC + RiseAtFullLoadC * load;
    mCelsius += (target - mCelsius) * (1 - std::exp(-seconds / TimeConstantS));
}

} // namespace Project2::Sim

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SetupRules.h"

#include "model/RegisterMap.h"

#include <QCoreApplication>

#include <cmath>

namespace Project2::SetupRules {

namespace {
// The context of this file's texts in the translations.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(SetupRules)
};

constexpr double MilliPerUnit = 1000.0;
// A held value such as 0.445 is 444.99999999999994 mA in binary; far below one milliampere, far
// above the error of any product of the box's three decimals.
constexpr double CutTolerance = 1e-6;
} // namespace

const std::array<SetupSpinBox, 7> &setupSpinBoxes()
{
    static const std::array<SetupSpinBox, 7> boxes{{
        {"numericUpDownTimeBeforStart", &AfterPowerUpTimeBeforStart_Sec, BoxUnit::Whole, 1},
        {"numericUpDownNominalLampPower", &NominalLampPower_Wt, BoxUnit::Whole, 5},
        {"numericUpDownNominalLampCurrent", &NominalLampCurrent_mA, BoxUnit::Milli, 0.1},
        {"numericUpDownHeatingCathodesCurrent", &HeatingCathodesCurrent_mA, BoxUnit::Milli, 0.1},
        {"numericUpDownHeatingCathodesTime", &HeatingCathodesTime_Sec, BoxUnit::Whole, 1},
        {"numericUpDownHeatingLampPrc", &HeatingLamp_Prc, BoxUnit::Whole, 1},
        {"numericUpDownHeatingLampTime", &HeatingLampTime_Sec, BoxUnit::Whole, 1},
    }};
    return boxes;
}

int heldDecimals(BoxUnit unit)
{
    return unit == BoxUnit::Milli ? 3 : 0;
}

int shownDecimals(BoxUnit unit)
{
    return unit == BoxUnit::Milli ? 1 : 0;
}

double boxValueFromRegister(BoxUnit unit, std::uint16_t value)
{
    return unit == BoxUnit::Milli ? value / MilliPerUnit : value;
}

std::uint16_t registerFromBoxValue(BoxUnit unit, double value)
{
    const double scaled = unit == BoxUnit::Milli ? value * MilliPerUnit : value;
    const double whole = std::trunc(scaled + std::copysign(CutTolerance, scaled));
    return static_cast<std::uint16_t>(static_cast<long long>(whole) & 0xFFFF);
}

std::uint16_t toggled(std::uint16_t value)
{
    return value == 0 ? 1 : 0;
}

int switchPicture(std::uint16_t value)
{
    return value != 0 ? 1 : 0;
}

std::optional<StartModeLook> startModeLook(std::uint16_t mode)
{
    switch (mode) {
    case 0:
        return StartModeLook{0, Text::tr("Прогрев -> Поджиг -> Работа")};
    case 1:
    case 2:
    case 3:
        return StartModeLook{1, Text::tr("Прогрев -> Поджиг -> Выключение")};
    case 4:
    case 5:
    case 6:
        return StartModeLook{2, Text::tr("Прогрев  -> Выключение")};
    case StartForbidden:
        return StartModeLook{3, Text::tr("Запуск запрещен")};
    default:
        return std::nullopt;
    }
}

std::uint16_t startModeAt(int x)
{
    if (x < 56)
        return StartForbidden; // the cold lamp: no start at all
    if (x <= 116)
        return 4; // electrode heating, then off
    if (x <= 175)
        return 1; // up to ignition, then off
    return 0;     // the running lamp: the whole sequence
}

bool powerUpWarningShown(std::optional<std::uint16_t> startMode,
                         std::optional<std::uint16_t> afterPowerUpSwitch)
{
    return startMode == StartForbidden || afterPowerUpSwitch == std::uint16_t{0};
}

} // namespace Project2::SetupRules

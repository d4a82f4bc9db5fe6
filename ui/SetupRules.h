// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/VexoDataClass.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// How the lamp setup editor turns register values into what its controls show, and the user's
// actions into register values. Free functions without widgets, so every rule can be checked on
// its own; the window's handlers and refresh steps only apply what these return.
namespace Project2::SetupRules {

// ---- spin boxes ------------------------------------------------------------------------------
// A box shows the register itself (seconds, watts, percent) or milliamperes as amperes.
enum class BoxUnit { Whole, Milli };

struct SetupSpinBox
{
    const char *control; // object name of the spin box in the window
    VexoDataClass *cell;
    BoxUnit unit;
    double serviceStep; // the arrows' step in service mode; outside it they do nothing
};

// The seven boxes of the editor, in the order the refresh fills them.
const std::array<SetupSpinBox, 7> &setupSpinBoxes();

// Digits a box holds: a current box keeps whole milliamperes, so 345 mA stays 0.345 A.
int heldDecimals(BoxUnit unit);
// Digits a box shows: amperes with one decimal, everything else whole.
int shownDecimals(BoxUnit unit);

double boxValueFromRegister(BoxUnit unit, std::uint16_t value);
// The register value for what the box holds: a fraction left over is cut off and only the low
// 16 bits are kept.
std::uint16_t registerFromBoxValue(BoxUnit unit, double value);

// ---- switches --------------------------------------------------------------------------------
// The value a two-state switch puts when clicked: 1 from 0, 0 from anything else.
std::uint16_t toggled(std::uint16_t value);
// Picture of a slide switch or on/off button: 1 (on) for any value but 0.
int switchPicture(std::uint16_t value);

// ---- start mode ------------------------------------------------------------------------------
inline constexpr int StartModeNoLinkPicture = 4;
// The selector is 235 pixels wide; its picture shows four stages left to right.
inline constexpr int StartModeSelectorWidth = 235;

struct StartModeLook
{
    int picture;
    QString text;
    bool operator==(const StartModeLook &) const = default;
};

// Picture and text for a start mode; nothing for a value outside 0..7 (the selector keeps what
// it shows).
std::optional<StartModeLook> startModeLook(std::uint16_t mode);
// The mode chosen by a click at `x` pixels from the selector's left edge: a click on a stage
// selects the mode that ends with that stage.
std::uint16_t startModeAt(int x);

// ---- power-up warning ------------------------------------------------------------------------
inline constexpr std::uint16_t StartForbidden = 7;
// The warning that the ballast stays off after power-up. Each value counts only when it was read
// with the link good and its cell valid; nothing means it was not.
bool powerUpWarningShown(std::optional<std::uint16_t> startMode,
                         std::optional<std::uint16_t> afterPowerUpSwitch);

} // namespace Project2::SetupRules

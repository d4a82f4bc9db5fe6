// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Rules of the lamp setup editor that need no window: spin-box conversions, the start-mode
// selector's zones and looks, the switches and the power-up warning.
#include "ui/SetupRules.h"

#include "model/RegisterMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace Project2::SetupRules {
namespace {

struct ToRegister
{
    BoxUnit unit;
    double boxValue;
    std::uint16_t expected;
};

TEST(SetupRulesTest, BoxValuesBecomeRegisterValues)
{
    const ToRegister cases[] = {
        {BoxUnit::Milli, 0.25, 250},        // typed as typed
        {BoxUnit::Milli, 0.345 + 0.1, 445}, // one step up from 345 mA, in binary arithmetic
        {BoxUnit::Milli, 0.8 + 0.1, 900},   // 0.9000000000000001
        {BoxUnit::Milli, 0.3 - 0.1, 200},   // 0.19999999999999998
        {BoxUnit::Milli, 10.0, 10000},      {BoxUnit::Milli, 0.0, 0},
        {BoxUnit::Whole, 12.7, 12}, // a fraction is cut off, not rounded
        {BoxUnit::Whole, 1000, 1000},       {BoxUnit::Whole, 70000, 70000 & 0xFFFF}, // low 16 bits
    };
    for (const auto &c : cases)
        EXPECT_EQ(registerFromBoxValue(c.unit, c.boxValue), c.expected) << c.boxValue;
}

TEST(SetupRulesTest, CurrentBoxesHoldTheExactQuotient)
{
    EXPECT_DOUBLE_EQ(boxValueFromRegister(BoxUnit::Milli, 345), 0.345);
    EXPECT_DOUBLE_EQ(boxValueFromRegister(BoxUnit::Milli, 800), 0.8);
    EXPECT_DOUBLE_EQ(boxValueFromRegister(BoxUnit::Whole, 345), 345);
    EXPECT_EQ(heldDecimals(BoxUnit::Milli), 3);
    EXPECT_EQ(shownDecimals(BoxUnit::Milli), 1);
    // Every whole milliampere survives the way through the box and back.
    for (int mA = 0; mA <= 10000; ++mA) {
        const double held = boxValueFromRegister(BoxUnit::Milli, static_cast<std::uint16_t>(mA));
        const double rounded = std::round(held * 1000) / 1000; // what a 3-decimal box keeps
        ASSERT_EQ(registerFromBoxValue(BoxUnit::Milli, rounded), mA);
    }
}

TEST(SetupRulesTest, SpinBoxTableNamesEachBoxAndCellOnce)
{
    std::set<std::string> controls;
    std::set<const VexoDataClass *> cells;
    for (const auto &box : setupSpinBoxes()) {
        controls.insert(box.control);
        cells.insert(box.cell);
        EXPECT_GT(box.serviceStep, 0) << box.control;
    }
    EXPECT_EQ(controls.size(), 7u);
    EXPECT_EQ(cells.size(), 7u);
    // The refresh fills the pause box first; the current boxes are the two milliampere ones.
    EXPECT_EQ(std::string(setupSpinBoxes()[0].control), "numericUpDownTimeBeforStart");
    for (const auto &box : setupSpinBoxes())
        EXPECT_EQ(box.unit == BoxUnit::Milli,
                  box.cell == &NominalLampCurrent_mA || box.cell == &HeatingCathodesCurrent_mA);
}

TEST(SetupRulesTest, StartModeFromClickPosition)
{
    const std::pair<int, std::uint16_t> cases[] = {{0, 7},   {55, 7},  {56, 4},  {116, 4},
                                                   {117, 1}, {175, 1}, {176, 0}, {234, 0}};
    for (const auto &[x, mode] : cases)
        EXPECT_EQ(startModeAt(x), mode) << "x = " << x;
}

TEST(SetupRulesTest, StartModeLooks)
{
    const std::pair<std::uint16_t, StartModeLook> cases[] = {
        {0, {0, "Прогрев -> Поджиг -> Работа"}},
        {1, {1, "Прогрев -> Поджиг -> Выключение"}},
        {3, {1, "Прогрев -> Поджиг -> Выключение"}},
        {4, {2, "Прогрев  -> Выключение"}},
        {5, {2, "Прогрев  -> Выключение"}},
        {6, {2, "Прогрев  -> Выключение"}},
        {7, {3, "Запуск запрещен"}},
    };
    for (const auto &[mode, look] : cases)
        EXPECT_EQ(startModeLook(mode), look) << mode;
    EXPECT_FALSE(startModeLook(8));
    EXPECT_FALSE(startModeLook(9));
    EXPECT_FALSE(startModeLook(0xFFFF));
}

TEST(SetupRulesTest, SwitchesAndPowerUpWarning)
{
    EXPECT_EQ(toggled(0), 1);
    EXPECT_EQ(toggled(1), 0);
    EXPECT_EQ(toggled(5), 0);
    EXPECT_EQ(switchPicture(0), 0);
    EXPECT_EQ(switchPicture(2), 1);

    using V = std::optional<std::uint16_t>;
    EXPECT_TRUE(powerUpWarningShown(V(7), V(1))); // start forbidden, switch on
    EXPECT_TRUE(powerUpWarningShown(V(0), V(0))); // switch off, whatever the mode
    EXPECT_TRUE(powerUpWarningShown(V(), V(0)));  // mode unknown
    EXPECT_FALSE(powerUpWarningShown(V(0), V(1)));
    EXPECT_FALSE(powerUpWarningShown(V(7 + 1), V(1)));
    EXPECT_FALSE(powerUpWarningShown(V(), V())); // nothing read: nothing to warn about
}

} // namespace
} // namespace Project2::SetupRules

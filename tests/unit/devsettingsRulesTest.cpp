// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Rules of the ballast's Modbus settings and of the calibration coefficients, without a window.
#include "ui/CalibrationCoefficient.h"
#include "ui/DeviceModbusRules.h"

#include <gtest/gtest.h>

using namespace Project2;

// The ballast takes 0 or 30 to 512 seconds, so entries in the gap go to one of its ends: 15
// becomes 30, while 16 becomes 0. Negative entries give 0.
TEST(DeviceModbusRules, AutoOffTimeEnteredMapsToWhatIsPut)
{
    const struct
    {
        int entered;
        int put;
    } cases[] = {
        {0, 0},   {1, 30},  {15, 30},   {16, 0}, {20, 0},    {29, 0},
        {30, 30}, {31, 31}, {512, 512}, {-3, 0}, {600, 512}, // beyond the box: never a time the
                                                             // ballast cannot take
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeviceModbusRules::AutoOffTimeFor(c.entered), c.put) << "entered " << c.entered;
}

// The switch counts as on from 30 seconds, so a stored 20 shows as off and a click puts 30. A
// value above 512 is still on, and a click puts 0.
TEST(DeviceModbusRules, AutoOffSwitchReadsAndToggles)
{
    const struct
    {
        int seconds;
        bool on;
        int afterClick;
    } cases[] = {{0, false, 30}, {20, false, 30}, {29, false, 30},
                 {30, true, 0},  {512, true, 0},  {1000, true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        const auto seconds = static_cast<std::uint16_t>(c.seconds);
        EXPECT_EQ(DeviceModbusRules::AutoOffIsOn(seconds), c.on);
        EXPECT_EQ(DeviceModbusRules::AutoOffToggled(seconds), c.afterClick);
    }
}

// The second argument is the number of entries, so with 11 entries code 10 is the last valid index
// and 11 gives -1.
TEST(DeviceModbusRules, ListShowsACodeBeyondItsEntriesAsNoSelection)
{
    EXPECT_EQ(DeviceModbusRules::ListIndexFor(4, 11), 4); // "14400"
    EXPECT_EQ(DeviceModbusRules::ListIndexFor(10, 11), 10);
    EXPECT_EQ(DeviceModbusRules::ListIndexFor(11, 11), -1);
    EXPECT_EQ(DeviceModbusRules::ListIndexFor(2, 2), -1);
    EXPECT_EQ(DeviceModbusRules::ListIndexFor(0xFFFF, 3), -1);
    EXPECT_EQ(DeviceModbusRules::BaudRateAt(5), 19200);
    EXPECT_EQ(DeviceModbusRules::BaudRateAt(11), std::nullopt);
}

// Negative coefficients travel as two's complement: -5 is 65536 - 5 = 65531.
TEST(CalibrationCoefficient, SignedOnTheLineClampedOnScreen)
{
    EXPECT_EQ(CalibrationCoefficient::ToRegister(-5), 65531);
    EXPECT_EQ(CalibrationCoefficient::ToRegister(-1), 0xFFFF);
    EXPECT_EQ(CalibrationCoefficient::ToRegister(20), 20);
    EXPECT_EQ(CalibrationCoefficient::Shown(65516), -20);
    EXPECT_EQ(CalibrationCoefficient::Shown(65531), -5);
    EXPECT_EQ(CalibrationCoefficient::Shown(0), 0);
    // Beyond the box's range: the nearer end, on either side of zero.
    EXPECT_EQ(CalibrationCoefficient::Shown(100), 20);
    // The sign has to be restored before clamping: 65000 is -536 and ends at -20. Clamped as an
    // unsigned number it would show 20.
    EXPECT_EQ(CalibrationCoefficient::Shown(0x8000), -20);
    EXPECT_EQ(CalibrationCoefficient::Shown(65000), -20);
}

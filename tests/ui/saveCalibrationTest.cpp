// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Resets and calibration through the window against the simulator: what each service level
// shows, the codes the reset buttons send, and the signed coefficients.
#include "tests/ui/devsettingsFixture.h"

#include "model/AccessCodes.h"
#include "model/RegisterMap.h"

#include <QGroupBox>

namespace Project2::Test {
namespace {

const int VoltageRegister = ACVoltageCalibrateCoefficient.GetAddress();
const int PowerRegister = ACLoadPowerCalibrateCoefficient.GetAddress();
const int LampCurrentRegister = LampCurrentCalibrateCoefficient.GetAddress();
const int LampResetRegister = CommandResetLampResource.GetAddress();
const int MarksResetRegister = CommandResetMaxPoints.GetAddress();

class ResetsAndCalibrationWindowTest : public DeviceSettingsWindowTest
{
protected:
    QWidget *lampReset() { return control<QWidget>("buttonResetLampResource"); }
    QWidget *marksReset() { return control<QWidget>("buttonResetMaxPoints"); }
    QWidget *calibration() { return control<QGroupBox>("groupBoxCalibr"); }

    // Shown as (lamp-time reset, marks reset, calibration group).
    bool shows(bool lamp, bool marks, bool group)
    {
        return !lampReset()->isHidden() == lamp && !marksReset()->isHidden() == marks &&
               !calibration()->isHidden() == group;
    }

    void leaveServiceMode()
    {
        click("buttonInputService");
        ASSERT_TRUE(waitForWrite(InputServiceLogin.GetAddress(), 0));
        ASSERT_TRUE(pumpUntil([&] { return shows(false, false, false); }));
    }
};

TEST_F(ResetsAndCalibrationWindowTest, EachLevelShowsItsCommandsAndTheySendTheirCodes)
{
    ASSERT_TRUE(waitForRefreshes(2));
    EXPECT_TRUE(shows(false, false, false));

    enterServiceMode();
    ASSERT_TRUE(pumpUntil([&] { return shows(true, false, false); }));
    click("buttonResetLampResource");
    EXPECT_EQ(highlighted(), std::make_pair(LampResetRegister, LampResetRegister));
    EXPECT_TRUE(waitForWrite(LampResetRegister, AccessCodes::ResetLampResource));

    // The mode alone decides: a lost line changes nothing here.
    cutLine();
    EXPECT_TRUE(shows(true, false, false));
    restoreLine();

    leaveServiceMode();
    enterServiceMode(QStringLiteral(VEXO_TEST_PASSWORD));
    ASSERT_TRUE(pumpUntil([&] { return shows(true, true, true); }));
    click("buttonResetMaxPoints");
    EXPECT_EQ(highlighted(), std::make_pair(MarksResetRegister, MarksResetRegister));
    EXPECT_TRUE(waitForWrite(MarksResetRegister, AccessCodes::ResetMaxPoints));
}

TEST_F(ResetsAndCalibrationWindowTest, CoefficientsAreSignedOnTheLineAndClampedOnScreen)
{
    enterServiceMode(QStringLiteral(VEXO_TEST_PASSWORD));
    UserSpinBox *voltage = spinBox("numericUpDownVoltageCalibr");
    UserSpinBox *power = spinBox("numericUpDownPowerCalibr");
    UserSpinBox *lampCurrent = spinBox("numericUpDownLampCurrentCalibr");
    ASSERT_TRUE(pumpUntil([&] { return voltage->isVisible() && voltage->isEnabled(); }));

    typeInto(voltage, -5);
    EXPECT_EQ(highlighted(), std::make_pair(VoltageRegister, VoltageRegister));
    ASSERT_TRUE(waitForWrite(VoltageRegister, 65531));

    simSet(PowerRegister, 65516);
    ASSERT_TRUE(pumpUntil([&] { return power->value() == -20; }));

    // A coefficient the box cannot hold is shown at its end and never written back.
    simSet(LampCurrentRegister, 100);
    ASSERT_TRUE(pumpUntil([&] { return lampCurrent->value() == 20; }));
    ASSERT_TRUE(waitForRefreshes(3));
    EXPECT_FALSE(wrote(LampCurrentRegister));
    EXPECT_EQ(simValue(LampCurrentRegister), 100);

    // "0" puts 0; the box follows once the ballast reports it.
    ASSERT_EQ(voltage->value(), -5);
    click("buttonResetCalibrateVoltage");
    EXPECT_EQ(highlighted(), std::make_pair(VoltageRegister, VoltageRegister));
    ASSERT_TRUE(waitForWrite(VoltageRegister, 0));
    ASSERT_TRUE(pumpUntil([&] { return voltage->value() == 0; }));
    click("buttonResetCalibrateLampCurrent");
    ASSERT_TRUE(waitForWrite(LampCurrentRegister, 0));
    ASSERT_TRUE(pumpUntil([&] { return lampCurrent->value() == 0; }));

    // Without a good link the boxes keep their numbers and refuse input.
    cutLine();
    EXPECT_FALSE(power->isEnabled());
    EXPECT_FALSE(control<QPushButton>("buttonResetCalibratePower")->isEnabled());
    EXPECT_EQ(power->value(), -20);
}

} // namespace
} // namespace Project2::Test

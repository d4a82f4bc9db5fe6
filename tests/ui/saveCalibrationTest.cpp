// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Resets and calibration through the window against the simulator: what each service level
// shows, the codes the reset buttons send, and the signed coefficients.
#include "tests/ui/devsettingsFixture.h"

#include "model/AccessCodes.h"
#include "model/RegisterMap.h"

#include <QApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

namespace Project2::Test {
namespace {

const int VoltageRegister = ACVoltageCalibrateCoefficient.GetAddress();
const int PowerRegister = ACLoadPowerCalibrateCoefficient.GetAddress();
const int LampCurrentRegister = LampCurrentCalibrateCoefficient.GetAddress();
const int LampResetRegister = CommandResetLampResource.GetAddress();
const int MarksResetRegister = CommandResetMaxPoints.GetAddress();

// Answers the question a reset asks, and keeps its text.
class ResetQuestion
{
public:
    explicit ResetQuestion(QMessageBox::StandardButton answer)
    {
        QObject::connect(&mTimer, &QTimer::timeout, &mTimer, [this, answer] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(top);
                if (!box || !box->isVisible())
                    continue;
                asked << box->text();
                box->button(answer)->click();
            }
        });
        mTimer.start(5);
    }
    QStringList asked;

private:
    QTimer mTimer;
};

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
    {
        ResetQuestion no(QMessageBox::No);
        click("buttonResetLampResource");
        ASSERT_EQ(no.asked.size(), 1);
    }
    ASSERT_TRUE(waitForRefreshes(3));
    EXPECT_FALSE(wrote(LampResetRegister)) << "a reset the user declined is not sent";
    simSet(LampResource_Hours.GetAddress(), 29140);
    ASSERT_TRUE(pumpUntil([&] {
        std::uint16_t hours = 0;
        return LampResource_Hours.GetValue(hours) && hours == 29140;
    }));
    {
        ResetQuestion yes(QMessageBox::Yes);
        click("buttonResetLampResource");
        ASSERT_EQ(yes.asked.size(), 1);
        EXPECT_TRUE(yes.asked.front().contains("Наработка лампы 29140 ч"))
            << yes.asked.front().toStdString();
    }
    EXPECT_EQ(highlighted(), std::make_pair(LampResetRegister, LampResetRegister));
    EXPECT_TRUE(waitForWrite(LampResetRegister, AccessCodes::ResetLampResource));
    // The hours the reset wiped stay on record.
    ASSERT_TRUE(pumpUntil([&] {
        return form->recorder.read([](const auto &, const auto &log, const auto &) {
            return std::any_of(log.events.begin(), log.events.end(), [](const Record::Event &e) {
                return e.kind == Record::EventKind::Cleared && e.code == 30010 &&
                       e.oldValue == 29140;
            });
        });
    }));

    // The mode alone decides: a lost line changes nothing here.
    cutLine();
    EXPECT_TRUE(shows(true, false, false));
    restoreLine();

    leaveServiceMode();
    enterServiceMode(QStringLiteral(VEXO_TEST_PASSWORD));
    ASSERT_TRUE(pumpUntil([&] { return shows(true, true, true); }));
    {
        ResetQuestion yes(QMessageBox::Yes);
        click("buttonResetMaxPoints");
        ASSERT_EQ(yes.asked.size(), 1);
        EXPECT_TRUE(yes.asked.front().contains("максимальная температура"));
    }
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

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Resets and calibration through the window against the simulator: what each service level
// shows, the codes the reset buttons send, and the signed coefficients.
#include "tests/ui/devsettingsFixture.h"

#include "model/AccessCodes.h"
#include "model/RegisterMap.h"

#include <QApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace Project2::Test {
namespace {

const int VoltageRegister = ACVoltageCalibrateCoefficient.GetAddress();
const int PowerRegister = ACLoadPowerCalibrateCoefficient.GetAddress();
const int LampCurrentRegister = LampCurrentCalibrateCoefficient.GetAddress();
const int LampResetRegister = CommandResetLampResource.GetAddress();
const int MarksResetRegister = CommandResetMaxPoints.GetAddress();

// Answers the question a reset asks, and keeps its text (and, given a file, its picture).
class ResetQuestion
{
public:
    explicit ResetQuestion(QMessageBox::StandardButton answer, QString picture = {})
    {
        QObject::connect(&mTimer, &QTimer::timeout, &mTimer, [this, answer, picture] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(top);
                if (!box || !box->isVisible())
                    continue;
                asked << box->text();
                if (!picture.isEmpty())
                    box->grab().save(picture);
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

    // The status line's whole text, also when the label shows it shortened.
    QString wholeStatus()
    {
        const auto *label = control<QLabel>("labelSoftState");
        return label->toolTip().isEmpty() ? label->text() : label->toolTip();
    }

    // The first event of `kind` at `code` that the recorder holds, if any.
    std::optional<Record::Event> recorded(Record::EventKind kind, std::uint16_t code)
    {
        return form->recorder.read(
            [&](const auto &, const auto &log, const auto &) -> std::optional<Record::Event> {
                for (const Record::Event &e : log.events)
                    if (e.kind == kind && e.code == code)
                        return e;
                return std::nullopt;
            });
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

// Asked while the ballast does not answer, the reset waits for it: the question says that its
// figures are the last ones read and when the command will go, the status line says that it
// waits, and once it went out, when; the recording has it at that moment, with the hours it
// wiped then. A reset that waits for a ballast no longer connected is let go with the others.
TEST_F(ResetsAndCalibrationWindowTest, AResetAskedWhileTheBallastIsSilentWaitsForItAndSaysSo)
{
    enterServiceMode();
    simSet(LampResource_Hours.GetAddress(), 29140);
    ASSERT_TRUE(pumpUntil([&] {
        std::uint16_t hours = 0;
        return LampResource_Hours.GetValue(hours) && hours == 29140;
    }));
    ASSERT_TRUE(waitForRefreshes(2));
    cutLine();
    simSet(LampResource_Hours.GetAddress(), 29150); // the lamp went on burning meanwhile
    const QString shots = qEnvironmentVariable("VEXO_SCREENSHOT_DIR");
    {
        ResetQuestion yes(QMessageBox::Yes,
                          shots.isEmpty() ? QString() : shots + QStringLiteral("/reset-waits.png"));
        click("buttonResetLampResource");
        ASSERT_EQ(yes.asked.size(), 1);
        const QString asked = yes.asked.front();
        EXPECT_TRUE(asked.startsWith("Аппарат сейчас не отвечает.")) << asked.toStdString();
        EXPECT_TRUE(asked.contains("Последняя прочитанная наработка лампы: 29140 ч"))
            << asked.toStdString();
        EXPECT_TRUE(asked.contains("(прочитано в ")) << asked.toStdString();
        EXPECT_TRUE(asked.contains("Ресурс лампы будет сброшен, когда аппарат снова ответит"))
            << asked.toStdString();
    }
    const QString waits = QStringLiteral("сброс ресурса лампы ждет ответа аппарата");
    EXPECT_TRUE(wholeStatus().endsWith(waits)) << wholeStatus().toStdString();
    // Said on every refresh while it waits, after the link's own message.
    ASSERT_TRUE(waitForRefreshes(3));
    EXPECT_TRUE(wholeStatus().endsWith(waits)) << wholeStatus().toStdString();
    EXPECT_FALSE(wrote(LampResetRegister));
    if (!shots.isEmpty())
        form->grab().save(shots + QStringLiteral("/reset-waits-status.png"));

    const qint64 lineBack = QDateTime::currentMSecsSinceEpoch();
    restoreLine();
    ASSERT_TRUE(waitForWrite(LampResetRegister, AccessCodes::ResetLampResource));
    ASSERT_TRUE(pumpUntil([&] { return recorded(Record::EventKind::Cleared, 30010).has_value(); }));
    const auto sent = recorded(Record::EventKind::Write, LampResetRegister);
    const auto cleared = recorded(Record::EventKind::Cleared, 30010);
    ASSERT_TRUE(sent && cleared);
    EXPECT_GE(sent->wallMs, lineBack) << "the write is on record when it went out";
    EXPECT_GE(cleared->wallMs, lineBack);
    EXPECT_EQ(cleared->oldValue, 29150) << "the hours it wiped, not those of the question";
    const QString at =
        QDateTime::fromMSecsSinceEpoch(sent->wallMs).toString(QStringLiteral("HH:mm:ss"));
    ASSERT_TRUE(pumpUntil([&] {
        return wholeStatus().endsWith(QStringLiteral("ресурс лампы сброшен в ") + at);
    })) << wholeStatus().toStdString();
    EXPECT_FALSE(wholeStatus().contains(waits));

    // Waiting, then the connection closed: let go with a word, never sent to the next connect.
    cutLine();
    {
        ResetQuestion yes(QMessageBox::Yes);
        click("buttonResetLampResource");
        ASSERT_EQ(yes.asked.size(), 1);
    }
    ASSERT_TRUE(wholeStatus().endsWith(waits)) << wholeStatus().toStdString();
    clickConnectButton();
    ASSERT_TRUE(pumpUntil([&] { return !form->VexoModbus.Connected(); }));
    EXPECT_EQ(wholeStatus().toStdString(),
              "Соединение закрыто: неотправленные изменения (1) отменены");
    ASSERT_EQ(sim->command("silent off"), "ok");
    seenWrites.clear();
    clickConnectButton();
    ASSERT_TRUE(pumpUntil([&] { return linkGood(); }));
    ASSERT_TRUE(waitForRefreshes(3));
    EXPECT_FALSE(wrote(LampResetRegister));
    EXPECT_FALSE(wholeStatus().contains(waits)) << wholeStatus().toStdString();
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

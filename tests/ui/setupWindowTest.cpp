// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lamp setup editor through the window against the simulator: what each control writes in
// service mode, what it refuses outside it, the spin-box rule, and the looks without a link.
#include "tests/ui/setupFixture.h"

#include "model/RegisterMap.h"
#include "ui/SetupRules.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/PictureLabel.h"
#include "ui/widgets/SettledScrollBar.h"
#include "ui/widgets/UserSpinBox.h"

#include <QLabel>
#include <QTest>

namespace Project2::Test {
namespace {

using SetupRules::setupSpinBoxes;

// Operates the setup controls with keys and clicks and follows each value to the simulator's
// register and back into the widget. A typed or clicked value is put into a global cell, where it
// is pending until it has been written; the refresh then shows what the ballast reports. Tests
// that expect a write call enterServiceMode() first, while tests that expect none compare the
// cells' pending state or the simulator's request count. The dump highlight is checked beside
// this, as it can mark a register even when nothing is written.
class SetupEditorTest : public ControlWindowTest
{
protected:
    UserSpinBox *box(const char *name) { return control<UserSpinBox>(name); }
    PictureLabel *startMode() { return control<PictureLabel>("labelStartModeSelector"); }
    SettledScrollBar *afterPowerUpBar()
    {
        return control<SettledScrollBar>("hScrollBarSetPowerAfterStart");
    }
    PictureButton *afterPowerUpButton() { return control<PictureButton>("butOnOffAfterStart"); }

    // Types over the whole text of a box, with the box's own decimal separator; Enter confirms.
    void type(UserSpinBox *target, QString text, bool confirm = true)
    {
        // The test data uses a point. For a box whose locale has a comma, "0.25" is typed as
        // "0,25".
        text.replace(u'.', target->locale().decimalPoint());
        // With everything selected the first key replaces the old number; otherwise the digits
        // would be added to it.
        target->selectAll();
        QTest::keyClicks(target, text);
        if (confirm)
            QTest::keyClick(target, Qt::Key_Enter);
    }

    void clickAt(QWidget *target, int x, Qt::MouseButton button = Qt::LeftButton)
    {
        // Only x matters to the callers, so the click lands at half the height, inside the control
        // whatever its size.
        QTest::mouseClick(target, button, {}, QPoint(x, target->height() / 2));
    }

    bool highlighted(const VexoDataClass &cell)
    {
        // The highlight is a range of addresses. Start and end must both be this cell, so a wider
        // range that merely contains it does not pass.
        return form->dumpHighlight.bHighlighting &&
               form->dumpHighlight.iHighlighStartAdr == cell.GetAddress() &&
               form->dumpHighlight.iHighlighEndAdr == cell.GetAddress();
    }

    // Every box shows the simulator's value, converted.
    bool boxesShowTheBallast()
    {
        for (const auto &rules : setupSpinBoxes()) {
            // The value is asked from the simulator and not from the cell, so a cell that is out
            // of date cannot make the check pass. The conversion gives the box's unit: 345 in a
            // current register is expected as 0.345.
            const auto reported = static_cast<std::uint16_t>(simValue(rules.cell->GetAddress()));
            if (box(rules.control)->value() !=
                SetupRules::boxValueFromRegister(rules.unit, reported))
                return false;
        }
        return true;
    }
};

TEST_F(SetupEditorTest, OutsideServiceModeOnlyTheAfterPowerUpButtonChangesAnything)
{
    // Requests are counted, not accepted writes, so an attempt that the ballast refused would show
    // up as well.
    const int requestsBefore = simWriteRequests();
    for (const auto &rules : setupSpinBoxes()) {
        SCOPED_TRACE(rules.control);
        UserSpinBox *target = box(rules.control);
        const double before = target->value();
        EXPECT_TRUE(target->isEnabled());
        EXPECT_TRUE(target->isReadOnly());
        // A step of 0 belongs to the read-only state: the Up key below must leave the value alone,
        // as must the typed 7 with its Enter.
        EXPECT_EQ(target->singleStep(), 0);
        QTest::keyClick(target, Qt::Key_Up);
        type(target, "7");
        EXPECT_EQ(target->value(), before);
        EXPECT_FALSE(rules.cell->IsPending());
    }

    // Removes any earlier mark, so that the check after the click can only see one made by that
    // click.
    form->dumpHighlight.UnHighlight();
    clickAt(startMode(), 10);
    EXPECT_FALSE(LampStartMode.IsPending());
    EXPECT_FALSE(form->dumpHighlight.bHighlighting) << "a selector click outside service mode "
                                                       "does nothing at all";

    // Unlike the start mode selector, these switches still mark their register in the dump when
    // clicked outside service mode, though nothing is put into the cell.
    const std::pair<const char *, VexoDataClass *> switches[] = {
        {"labelStabModeSelector", &LampStabMode},
        {"labelSwitchEnableProtectionLeakageFromLampCable", &LeakageFromLampCableProtection_OnOff},
        {"labelSwitchEnableProtectionLeakageInLampCable", &LeakageInLampCableProtection_OnOff},
    };
    for (const auto &[name, cell] : switches) {
        clickAt(control<PictureLabel>(name), 10);
        EXPECT_FALSE(cell->IsPending()) << name;
        EXPECT_TRUE(highlighted(*cell)) << name;
    }

    // The key would take the bar from 100 to 99, so the start value has to be known for the spring
    // back to mean anything.
    ASSERT_EQ(afterPowerUpBar()->value(), 100);
    QTest::keyClick(afterPowerUpBar(), Qt::Key_Left);
    EXPECT_EQ(afterPowerUpBar()->value(), 100) << "springs back to the ballast's level";
    EXPECT_FALSE(AfterPowerUpSetPower_Prc.IsPending());
    EXPECT_TRUE(highlighted(AfterPowerUpSetPower_Prc));

    // This button is the exception that works without a login. It starts at picture 1, so the
    // click asks for 0.
    ASSERT_EQ(afterPowerUpButton()->imageIndex(), 1);
    QTest::mouseClick(afterPowerUpButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWrite(AfterPowerUpSwitchOnOff.GetAddress(), 0));
    EXPECT_TRUE(pumpUntil([&] { return afterPowerUpButton()->imageIndex() == 0; }));
    // Everything tried above adds up to one request, the button's own. A stray write by any other
    // control would raise the difference.
    EXPECT_EQ(simWriteRequests() - requestsBefore, 1);
}

TEST_F(SetupEditorTest, InServiceModeEveryControlWritesItsRegister)
{
    enterServiceMode();
    struct Typed
    {
        const char *control;
        const char *text;
        const VexoDataClass &cell;
        int value;
    };
    // The current boxes take amperes and their registers hold milliamperes, so 0.25 becomes 250
    // and 7.5 becomes 7500. The other values go out as typed.
    const Typed typed[] = {
        {"numericUpDownTimeBeforStart", "17", AfterPowerUpTimeBeforStart_Sec, 17},
        {"numericUpDownNominalLampPower", "457", NominalLampPower_Wt, 457}, // no multiple of 5
        {"numericUpDownNominalLampCurrent", "0.25", NominalLampCurrent_mA, 250},
        {"numericUpDownHeatingCathodesCurrent", "7.5", HeatingCathodesCurrent_mA, 7500},
        {"numericUpDownHeatingCathodesTime", "12", HeatingCathodesTime_Sec, 12},
        {"numericUpDownHeatingLampPrc", "80", HeatingLamp_Prc, 80},
        {"numericUpDownHeatingLampTime", "90", HeatingLampTime_Sec, 90},
    };
    for (const auto &t : typed) {
        SCOPED_TRACE(t.control);
        EXPECT_FALSE(box(t.control)->isReadOnly());
        type(box(t.control), t.text);
        EXPECT_TRUE(highlighted(t.cell));
        EXPECT_TRUE(waitForWrite(t.cell.GetAddress(), t.value));
    }

    struct Clicked
    {
        const char *control;
        int x;
        const VexoDataClass &cell;
        int value;
    };
    // x = 60 lies in the start mode selector's zone from 56 to 116, which asks for mode 4. Both
    // protections are expected to be switched off with 0.
    const Clicked clicked[] = {
        {"labelStartModeSelector", 60, LampStartMode, 4},
        {"labelStabModeSelector", 10, LampStabMode, 1},
        {"labelSwitchEnableProtectionLeakageFromLampCable", 10,
         LeakageFromLampCableProtection_OnOff, 0},
        {"labelSwitchEnableProtectionLeakageInLampCable", 10, LeakageInLampCableProtection_OnOff,
         0},
    };
    for (const auto &c : clicked) {
        clickAt(control<QWidget>(c.control), c.x);
        EXPECT_TRUE(highlighted(c.cell)) << c.control;
        EXPECT_TRUE(waitForWrite(c.cell.GetAddress(), c.value)) << c.control;
    }

    QTest::keyClick(afterPowerUpBar(), Qt::Key_Left);
    // The label follows the bar at once; it is read before the wait for the write.
    EXPECT_EQ(control<QLabel>("labelSetPowerAfterStart")->text(), "99%");
    EXPECT_TRUE(waitForWrite(AfterPowerUpSetPower_Prc.GetAddress(), 99));

    // After the read-back every control shows what the ballast took.
    EXPECT_TRUE(pumpUntil([&] { return boxesShowTheBallast(); }));
    // Mode 4 is shown as picture 2: the picture number is not the register value.
    EXPECT_TRUE(pumpUntil([&] {
        return startMode()->imageIndex() == 2 &&
               control<PictureLabel>("labelStabModeSelector")->imageIndex() == 1 &&
               afterPowerUpBar()->value() == 99;
    }));
}

TEST_F(SetupEditorTest, StartModeClickZonesAndOtherButtons)
{
    enterServiceMode();
    // Both sides of each border are clicked: 55 still gives 7, 56 to 116 give 4, 117 to 175 give
    // 1, and 176 gives 0.
    const std::pair<int, int> zones[] = {{55, 7}, {56, 4}, {116, 4}, {117, 1}, {175, 1}, {176, 0}};
    for (const auto &[x, mode] : zones) {
        // Neighbouring cases share a mode, such as 56 and 116 with 4. Without clearing, the first
        // one's write would satisfy the wait of the second.
        seenWrites.clear();
        clickAt(startMode(), x);
        EXPECT_TRUE(waitForWrite(LampStartMode.GetAddress(), mode)) << "x = " << x;
        // The next click must find the cell settled, so that each write belongs to its own click.
        ASSERT_TRUE(pumpUntil([] { return !LampStartMode.IsPending(); }));
    }
    EXPECT_TRUE(pumpUntil([&] {
        return startMode()->imageIndex() == 0 &&
               startMode()->text() == QStringLiteral("Прогрев -> Поджиг -> Работа");
    }));

    form->dumpHighlight.UnHighlight();
    // The right button only marks the register in the dump, even in service mode.
    clickAt(startMode(), 10, Qt::RightButton);
    EXPECT_FALSE(LampStartMode.IsPending());
    EXPECT_TRUE(highlighted(LampStartMode));
}

TEST_F(SetupEditorTest, CurrentBoxesShowTenthsButKeepWholeMilliamperes)
{
    enterServiceMode();
    UserSpinBox *current = box("numericUpDownNominalLampCurrent");
    const QString point = current->locale().decimalPoint();
    struct Case
    {
        int reported;
        QString shown;
        int afterStepUp;
    };
    // 345 mA is 0.345 A and is shown as 0.3. One step adds 0.1 A to the exact value and gives 445;
    // a step from the shown text would give 400.
    const Case cases[] = {{800, QString("0") + point + "8", 900},
                          {345, QString("0") + point + "3", 445}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reported);
        simSet(NominalLampCurrent_mA.GetAddress(), c.reported);
        ASSERT_TRUE(pumpUntil([&] { return current->text() == c.shown; }));
        // The value behind the text keeps all the digits, which is what the next two checks depend
        // on.
        EXPECT_DOUBLE_EQ(current->value(), c.reported / 1000.0);

        // Confirming the untouched text keeps the exact value: nothing is put.
        QTest::keyClick(current, Qt::Key_Enter);
        EXPECT_FALSE(NominalLampCurrent_mA.IsPending());

        seenWrites.clear();
        QTest::keyClick(current, Qt::Key_Up);
        EXPECT_TRUE(waitForWrite(NominalLampCurrent_mA.GetAddress(), c.afterStepUp));
    }
}

TEST_F(SetupEditorTest, ValueBeyondTheBoxIsShownAtItsLimitAndNeverWrittenBack)
{
    enterServiceMode();
    // Both values lie above what their boxes can show: 1200 against a limit of 1000, and 20
    // against 15.
    simSet(NominalLampPower_Wt.GetAddress(), 1200);
    simSet(HeatingCathodesTime_Sec.GetAddress(), 20);
    ASSERT_TRUE(pumpUntil([&] {
        return box("numericUpDownNominalLampPower")->value() == 1000 &&
               box("numericUpDownHeatingCathodesTime")->value() == 15;
    }));
    // Neither the refresh nor confirming the shown limit writes the limit over the ballast's value.
    QTest::keyClick(box("numericUpDownNominalLampPower"), Qt::Key_Enter);
    // Gives a wrongly put limit the time to go out before the log is read.
    ASSERT_TRUE(waitForRefreshes(3));
    EXPECT_FALSE(NominalLampPower_Wt.IsPending());
    // The login's write was already taken from the log by enterServiceMode(), so an entry here
    // could only come from the boxes.
    EXPECT_TRUE(simWrites().empty());
    EXPECT_EQ(simValue(NominalLampPower_Wt.GetAddress()), 1200);
    EXPECT_EQ(simValue(HeatingCathodesTime_Sec.GetAddress()), 20);
}

TEST_F(SetupEditorTest, NumberBeingTypedSurvivesTheRefresh)
{
    enterServiceMode();
    UserSpinBox *target = box("numericUpDownHeatingLampTime");
    // Left unconfirmed, so the number exists only as text in the box while refreshes with the
    // ballast's old value go by.
    type(target, "123", false);
    ASSERT_TRUE(waitForRefreshes(3));
    EXPECT_EQ(target->text(), "123");
    EXPECT_FALSE(HeatingLampTime_Sec.IsPending());
    QTest::keyClick(target, Qt::Key_Enter);
    EXPECT_TRUE(waitForWrite(HeatingLampTime_Sec.GetAddress(), 123));
}

TEST_F(SetupEditorTest, WithoutALinkTheEditorShowsPlaceholdersAndWritesNothing)
{
    enterServiceMode();
    ASSERT_TRUE(boxesShowTheBallast());
    // Taken after the login, whose own request would otherwise count against the editor.
    const int requestsBefore = simWriteRequests();
    cutLine();
    for (const auto &rules : setupSpinBoxes()) {
        EXPECT_FALSE(box(rules.control)->isEnabled()) << rules.control;
        EXPECT_EQ(box(rules.control)->value(), 0) << rules.control;
    }
    EXPECT_FALSE(startMode()->isEnabled());
    EXPECT_EQ(startMode()->imageIndex(), SetupRules::StartModeNoLinkPicture);
    EXPECT_EQ(startMode()->text(), "");
    EXPECT_FALSE(afterPowerUpBar()->isEnabled());
    // A fixed position for the time without a link, not a level from the ballast, which is why the
    // label beside it is empty.
    EXPECT_EQ(afterPowerUpBar()->value(), 75);
    EXPECT_EQ(control<QLabel>("labelSetPowerAfterStart")->text(), "");
    EXPECT_FALSE(afterPowerUpButton()->isEnabled());
    EXPECT_EQ(afterPowerUpButton()->imageIndex(), 0);
    for (const char *name : {"labelSwitchEnableProtectionLeakageFromLampCable",
                             "labelSwitchEnableProtectionLeakageInLampCable"}) {
        EXPECT_FALSE(control<PictureLabel>(name)->isEnabled()) << name;
        EXPECT_EQ(control<PictureLabel>(name)->imageIndex(), 0) << name;
    }
    EXPECT_FALSE(control<PictureLabel>("labelStabModeSelector")->isEnabled());

    // On return the controls change from placeholders to reported values. Such changes made by the
    // program must not be taken for input by the user, or they would be written.
    restoreLine();
    EXPECT_TRUE(pumpUntil([&] { return boxesShowTheBallast(); }));
    EXPECT_TRUE(box("numericUpDownHeatingLampTime")->isEnabled());
    EXPECT_EQ(simWriteRequests(), requestsBefore) << "the placeholders were written";
}

TEST_F(SetupEditorTest, PowerUpWarningFollowsStartModeAndSwitch)
{
    QWidget *warning = control<QWidget>("labelAttentionOnOffAfterStart");
    struct Case
    {
        int mode;
        int afterPowerUp;
        int picture; // the selector's, after the refresh
        bool shown;
    };
    // The order matters. Mode 9 has no picture of its own, so the last case expects picture 2 left
    // by mode 5, and the text check after the loop relies on the same.
    const Case cases[] = {
        {7, 1, 3, true},  // start forbidden, even with the switch on
        {0, 0, 0, true},  // the switch off, whatever the mode
        {5, 1, 2, false}, // "Прогрев  -> Выключение"
        {9, 1, 2, false}, // no such mode: the selector keeps what it showed
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        simSet(LampStartMode.GetAddress(), c.mode);
        simSet(AfterPowerUpSwitchOnOff.GetAddress(), c.afterPowerUp);
        // The raw register is awaited instead of the selector's picture, because in the last case
        // the picture does not change and could not tell that the new mode has arrived.
        ASSERT_TRUE(pumpUntil([&] {
            return form->VexoModbus.WorkHoldingInputRegister()[31] == c.mode &&
                   afterPowerUpButton()->imageIndex() == c.afterPowerUp;
        }));
        // The register copy can be new before the controls are, so the refresh needs time to bring
        // it to the selector and the warning.
        ASSERT_TRUE(waitForRefreshes(2));
        EXPECT_EQ(startMode()->imageIndex(), c.picture);
        EXPECT_EQ(!warning->isHidden(), c.shown);
    }
    EXPECT_EQ(startMode()->text(), QStringLiteral("Прогрев  -> Выключение"));
}

// The editor in both modes with the lamp lit, as an engineer with Russian regional settings sees
// it: the pictures of the documentation. VEXO_SCREENSHOT_DIR=<folder> saves normal.png and
// service.png there; without it there is nothing to look at and the test is skipped.
TEST_F(SetupEditorTest, ScreenshotsOfBothModes)
{
    const QString folder = qEnvironmentVariable("VEXO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VEXO_SCREENSHOT_DIR not set";
    // Child widgets take over the form's locale, so the number boxes in the pictures show a
    // decimal comma.
    form->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_EQ(sim->command("speed 20"), "ok");
    ASSERT_TRUE(pumpUntil(
        [&] {
            // The lamp has to get through its start first, hence a limit longer than the usual 5
            // seconds.
            return control<QLabel>("labelVEXOStatus")->text() == QStringLiteral("Работа лампы");
        },
        std::chrono::seconds(20)));
    ASSERT_TRUE(waitForRefreshes(2));
    ASSERT_TRUE(form->grab().save(folder + "/normal.png"));

    enterServiceMode();
    // type() asks the box for its separator, so under the Russian locale this is entered as "4,2".
    type(box("numericUpDownNominalLampCurrent"), "4.2");
    ASSERT_TRUE(waitForWrite(NominalLampCurrent_mA.GetAddress(), 4200));
    // The picture is taken only when the write is no longer pending and the refresh has run, so it
    // shows a settled editor.
    ASSERT_TRUE(pumpUntil([] { return !NominalLampCurrent_mA.IsPending(); }));
    ASSERT_TRUE(waitForRefreshes(2));
    ASSERT_TRUE(form->grab().save(folder + "/service.png"));
}

} // namespace
} // namespace Project2::Test

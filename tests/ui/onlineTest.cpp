// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Online control against the simulator: the on/off toggle, the level bar with its hold, the three
// read-only bars, and the looks without a good link.
#include "tests/ui/setupFixture.h"

#include "model/RegisterMap.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/SettledScrollBar.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace Project2::Test {
namespace {

class OnlineControlTest : public ControlWindowTest
{
protected:
    void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    QPoint thumbCentre(const QScrollBar *bar)
    {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.state |= QStyle::State_Horizontal;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        return bar->style()
            ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
            .center();
    }

    // Presses the thumb and drags it pixel by pixel until the bar reads `target`; the button
    // stays down. Returns where the pointer is.
    QPoint dragTo(SettledScrollBar *bar, int target)
    {
        QPoint at = thumbCentre(bar);
        mouse(bar, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(bar->isSliderDown());
        const int direction = target > bar->value() ? 1 : -1;
        while (bar->value() != target && at.x() > 0 && at.x() < bar->width()) {
            at.rx() += direction;
            mouse(bar, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        }
        return at;
    }

    PictureButton *onOff() { return control<PictureButton>("butOnOffOnline"); }
    SettledScrollBar *levelBar() { return control<SettledScrollBar>("hScrollBarSetPowerOnLine"); }
    QLabel *levelLabel() { return control<QLabel>("labelSetPowerOnLineView"); }
};

const int OnOffRegister = OnLineSwitchOnOff.GetAddress();
const int LevelRegister = OnLineSetPower_Prc.GetAddress();

TEST_F(OnlineControlTest, OnOffTogglesOnceAndThePictureFollowsTheBallast)
{
    // The simulated ballast starts switched on (its after-power-up setting).
    ASSERT_EQ(simValue(OnOffRegister), 1);
    ASSERT_TRUE(pumpUntil([&] { return onOff()->imageIndex() == 1; }));

    QTest::mouseClick(onOff(), Qt::LeftButton);
    // A double click: the second comes before the first was read back and must not undo it.
    QTest::mouseClick(onOff(), Qt::LeftButton);
    EXPECT_EQ(onOff()->imageIndex(), 1) << "the picture waits for the ballast";
    EXPECT_EQ(form->dumpHighlight.iHighlighStartAdr, OnOffRegister);
    EXPECT_EQ(form->dumpHighlight.iHighlighEndAdr, OnOffRegister);

    ASSERT_TRUE(waitForWrite(OnOffRegister, 0));
    ASSERT_TRUE(pumpUntil([&] { return onOff()->imageIndex() == 0; }));
    ASSERT_TRUE(waitForRefreshes(3));
    for (const auto &write : simWrites())
        seenWrites.push_back(write);
    EXPECT_EQ(std::count_if(seenWrites.begin(), seenWrites.end(),
                            [](const auto &w) { return w.first == OnOffRegister; }),
              1);
    EXPECT_EQ(simValue(OnOffRegister), 0);

    // And back on, now that the off state has been read.
    QTest::mouseClick(onOff(), Qt::LeftButton);
    ASSERT_TRUE(waitForWrite(OnOffRegister, 1));
    EXPECT_TRUE(pumpUntil([&] { return onOff()->imageIndex() == 1; }));
}

TEST_F(OnlineControlTest, DraggedLevelIsHeldUntilReleaseThenTheBallastWins)
{
    simSet(LevelRegister, 80);
    SettledScrollBar *bar = levelBar();
    ASSERT_TRUE(pumpUntil([&] { return bar->value() == 80; }));
    EXPECT_EQ(levelLabel()->text(), "80%");

    const QPoint at = dragTo(bar, 95);
    ASSERT_EQ(bar->value(), 95);
    EXPECT_EQ(levelLabel()->text(), "95%") << "the label follows the thumb at once";
    EXPECT_EQ(form->dumpHighlight.iHighlighStartAdr, LevelRegister);

    // The level goes out while the button is still down...
    ASSERT_TRUE(waitForWrite(LevelRegister, 95));
    // ...and a different level reported meanwhile does not move the thumb under the pointer.
    simSet(LevelRegister, 90);
    ASSERT_TRUE(pumpUntil([&] { return form->VexoModbus.WorkHoldingInputRegister()[1] == 90; }));
    ASSERT_TRUE(waitForRefreshes(3));
    EXPECT_EQ(bar->value(), 95);
    EXPECT_EQ(levelLabel()->text(), "95%");

    // The release ends the hold (and puts the level the thumb settled on once more).
    mouse(bar, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(OnLineSetPower_Prc.bHoldRead);
    ASSERT_TRUE(pumpUntil(
        [&] { return simValue(LevelRegister) == 95 && !OnLineSetPower_Prc.IsPending(); }));

    // From now on the bar shows whatever the ballast reports.
    simSet(LevelRegister, 90);
    EXPECT_TRUE(pumpUntil([&] { return bar->value() == 90; }));
    EXPECT_EQ(levelLabel()->text(), "90%");
}

// A key step has no mouse release to end its hold; the hold must not outlive the step, or the bar
// would never show the ballast's level again.
TEST_F(OnlineControlTest, KeyboardStepDoesNotFreezeTheBar)
{
    SettledScrollBar *bar = levelBar();
    ASSERT_TRUE(pumpUntil([&] { return bar->value() == 100; }));
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(levelLabel()->text(), "99%");
    EXPECT_FALSE(OnLineSetPower_Prc.bHoldRead);
    ASSERT_TRUE(waitForWrite(LevelRegister, 99));

    simSet(LevelRegister, 77);
    EXPECT_TRUE(pumpUntil([&] { return bar->value() == 77; }));
    EXPECT_EQ(levelLabel()->text(), "77%");
}

// A right press used to open the bar's own menu, which took the release: the gesture never ended,
// and the next key step took a hold that nothing let go, so the bar stopped following the ballast.
TEST_F(OnlineControlTest, RightClickLeavesTheBarToTheBallast)
{
    simSet(LevelRegister, 80);
    SettledScrollBar *bar = levelBar();
    ASSERT_TRUE(pumpUntil([&] { return bar->value() == 80; }));

    QWindow *handle = form->windowHandle();
    const QPoint at = bar->mapTo(form.get(), thumbCentre(bar));
    // A menu takes the release of the press that opened it, as on the desktop.
    bool menuSeen = false;
    bool released = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuSeen = true;
            QTest::mouseRelease(handle, Qt::RightButton, {}, at);
            released = true;
            popup->close();
        }
    });
    closer.start(5);
    QTest::mousePress(handle, Qt::RightButton, {}, at);
    if (!released)
        QTest::mouseRelease(handle, Qt::RightButton, {}, at);
    EXPECT_FALSE(menuSeen);
    EXPECT_FALSE(bar->gestureActive());
    EXPECT_FALSE(OnLineSetPower_Prc.IsPending()) << "a right click sends nothing";

    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Left);
    ASSERT_TRUE(waitForWrite(LevelRegister, 79));
    EXPECT_FALSE(OnLineSetPower_Prc.bHoldRead);
    simSet(LevelRegister, 85);
    EXPECT_TRUE(pumpUntil([&] { return bar->value() == 85; }));
    EXPECT_EQ(levelLabel()->text(), "85%");
}

TEST_F(OnlineControlTest, BarsStopAt75And100WhileLabelsTellTheRegister)
{
    struct Shown
    {
        int registerNumber;
        const char *bar;
        const char *label;
    };
    const Shown shown[] = {
        {LevelRegister, "hScrollBarSetPowerOnLine", "labelSetPowerOnLineView"},
        {SetupForStab_Prc.GetAddress(), "progressBarGetSetupForStabPrc", "labelGetSetupForStabPrc"},
        {LoadACPower_Prc.GetAddress(), "progressBarGetLoadPowerPrc", "labelGetLoadPowerPrc"},
        {LampCurrent_Prc.GetAddress(), "progressBarGetLampCurrentPrc", "labelGetLampCurrentPrc"},
    };
    const auto barValue = [&](const char *name) {
        if (auto *slider = form->findChild<QScrollBar *>(name))
            return slider->value();
        return control<QProgressBar>(name)->value();
    };
    const std::pair<int, int> values[] = {{60, 75}, {0, 75}, {120, 100}, {87, 87}};
    for (const auto &[reported, position] : values) {
        for (const auto &s : shown)
            simSet(s.registerNumber, reported);
        const QString text = QString::number(reported) + "%";
        ASSERT_TRUE(pumpUntil([&] {
            for (const auto &s : shown)
                if (control<QLabel>(s.label)->text() != text)
                    return false;
            return true;
        })) << reported;
        for (const auto &s : shown)
            EXPECT_EQ(barValue(s.bar), position) << s.bar << " for " << reported;
    }

    // A click on the stabilisation bar (display-only, so disabled) still points at its register.
    QTest::mouseClick(control<QProgressBar>("progressBarGetSetupForStabPrc"), Qt::LeftButton);
    EXPECT_EQ(form->dumpHighlight.iHighlighStartAdr, SetupForStab_Prc.GetAddress());
}

TEST_F(OnlineControlTest, WithoutAGoodLinkTheControlsResetAndAPendingToggleWaits)
{
    ASSERT_TRUE(pumpUntil([&] { return onOff()->imageIndex() == 1; }));
    // The toggle is put just as the line goes quiet: it must wait, not be lost.
    ASSERT_EQ(sim->command("silent on"), "ok");
    QTest::mouseClick(onOff(), Qt::LeftButton);
    ASSERT_TRUE(
        pumpUntil([this] { return !form->VexoModbus.bConnectStatus; }, std::chrono::seconds(10)));
    ASSERT_TRUE(waitForRefreshes(2));

    const auto expectResetLook = [&] {
        EXPECT_FALSE(onOff()->isEnabled());
        EXPECT_EQ(onOff()->imageIndex(), 0);
        EXPECT_FALSE(levelBar()->isEnabled());
        EXPECT_EQ(levelBar()->value(), 75);
        for (const char *label : {"labelSetPowerOnLineView", "labelGetSetupForStabPrc",
                                  "labelGetLoadPowerPrc", "labelGetLampCurrentPrc"})
            EXPECT_EQ(control<QLabel>(label)->text(), "") << label;
        for (const char *bar : {"progressBarGetSetupForStabPrc", "progressBarGetLoadPowerPrc",
                                "progressBarGetLampCurrentPrc"})
            EXPECT_EQ(control<QProgressBar>(bar)->value(), 75) << bar;
    };
    // Link lost: the port is open, so the group stays usable as a whole.
    EXPECT_TRUE(control<QGroupBox>("groupBoxControlOnLine")->isEnabled());
    expectResetLook();
    EXPECT_EQ(simValue(OnOffRegister), 1);

    ASSERT_EQ(sim->command("silent off"), "ok");
    ASSERT_TRUE(waitForWrite(OnOffRegister, 0, std::chrono::seconds(10)));
    EXPECT_TRUE(pumpUntil([&] { return onOff()->isEnabled() && onOff()->imageIndex() == 0; }));

    // Port closed: the whole group is disabled, with the same reset look.
    clickConnectButton();
    ASSERT_TRUE(pumpUntil([this] { return !form->VexoModbus.Connected(); }));
    ASSERT_TRUE(waitForRefreshes(2));
    EXPECT_FALSE(control<QGroupBox>("groupBoxControlOnLine")->isEnabled());
    expectResetLook();
}

} // namespace
} // namespace Project2::Test

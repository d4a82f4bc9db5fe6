// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window while a save is on the line: the save runs on the exchange thread, so the window's
// thread never waits for it; through the reconnection pause the window paints and its timers run,
// but no second save, connect or refresh gets in; the deferred save is sent by the refresh pass
// itself, after its displays.
#include "tests/ui/devsettingsFixture.h"

#include "model/AccessCodes.h"
#include "model/RegisterMap.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>

#include <algorithm>

namespace Project2::Test {
namespace {

const int SaveRegister = CommandSaveSetting.GetAddress();
const int AddressRegister = DeviceModbusAddress.GetAddress();

// The picture the save button showed the last time it was painted.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(PictureButton *button)
        : mButton(button)
    {
        button->installEventFilter(this);
    }
    int painted = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == mButton && event->type() == QEvent::Paint)
            painted = mButton->imageIndex();
        return false;
    }

private:
    PictureButton *mButton;
};

// Runs every queued call to the window (a refresh pass) itself, to see what one pass leaves
// behind: a pass that starts with the line good and a save waiting must not end with it waiting
// (it starts the save sequence).
class PassWatcher : public QObject
{
public:
    explicit PassWatcher(MyForm *form)
        : mForm(form)
    {
        form->installEventFilter(this);
    }
    int passesThatSentTheSave = 0;
    int passesThatLeftItWaiting = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != mForm || event->type() != QEvent::MetaCall || mInside)
            return false;
        const VexoModbusClass &link = mForm->VexoModbus;
        const bool lineGood = link.Connected() && link.bConnectStatus && !link.bErrorStatus;
        const bool waiting = CommandSaveSetting.IsPending();
        mInside = true;
        static_cast<QObject *>(mForm)->event(event);
        mInside = false;
        // Handed to the save sequence, which sends it on the exchange thread.
        const bool started = mForm->session().saving() || !CommandSaveSetting.IsPending();
        if (lineGood && waiting)
            ++(started ? passesThatSentTheSave : passesThatLeftItWaiting);
        return true;
    }

private:
    MyForm *mForm;
    bool mInside = false;
};

class SaveBusyTest : public DeviceSettingsWindowTest
{
protected:
    PictureButton *saveButton() { return control<PictureButton>("buttonSaveSetting"); }

    void enterServiceModeToSave()
    {
        enterServiceMode();
        ASSERT_TRUE(pumpUntil([&] { return saveButton()->isEnabled(); }));
    }

    int saveWrites()
    {
        for (const auto &write : simWrites())
            seenWrites.push_back(write);
        return static_cast<int>(std::count(seenWrites.begin(), seenWrites.end(),
                                           std::make_pair(SaveRegister, int{AccessCodes::Save})));
    }
};

TEST_F(SaveBusyTest, ReconnectionPauseKeepsTheWindowAliveAndLetsNothingIn)
{
    enterServiceModeToSave();
    auto *address = spinBox("numericUpDownDeviceMBAdr");
    ASSERT_TRUE(pumpUntil([&] { return !address->isReadOnly(); }));
    typeInto(address, 12);
    ASSERT_TRUE(waitForWrite(AddressRegister, 12));
    control<QCheckBox>("checkBoxAutoConnect")->setChecked(true);

    const PaintRecorder recorder(saveButton());
    struct
    {
        bool probed = false;
        int paintedPicture = -1;
        bool busyCursor = false;
        bool linkOpenedByClicks = false;
        QString status;
        int ticks = 0; // of a timer on the window's thread, while the link is closed
    } pause;
    const QString statusBefore = control<QLabel>("labelSoftState")->text();
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // The link is closed only while the save waits for the ballast to switch over.
        if (form->VexoModbus.Connected())
            return;
        ++pause.ticks;
        if (pause.probed)
            return;
        pause.probed = true;
        pause.paintedPicture = recorder.painted;
        pause.busyCursor = QApplication::overrideCursor() != nullptr &&
                           QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // What a user's click would run, were it let through.
        control<QPushButton>("buttonConnect")->click();
        saveButton()->click();
        pause.linkOpenedByClicks = form->VexoModbus.Connected();
        pause.status = control<QLabel>("labelSoftState")->text();
    });
    probe.start(20);
    const SaveEndWatch verdict(*this);
    QTest::mouseClick(saveButton(), Qt::LeftButton); // returns at once
    EXPECT_TRUE(form->session().saving());
    ASSERT_TRUE(pumpUntil([&] { return !form->session().saving(); }, std::chrono::seconds(20)));
    probe.stop();

    EXPECT_TRUE(pause.probed) << "no event was handled during the reconnection pause";
    // The 2 s pause is the exchange thread's: the 20 ms timer keeps its pace meanwhile.
    EXPECT_GE(pause.ticks, 20);
    EXPECT_EQ(pause.paintedPicture, 2);
    EXPECT_TRUE(pause.busyCursor);
    EXPECT_FALSE(pause.linkOpenedByClicks);
    EXPECT_EQ(pause.status, statusBefore); // no refresh ran meanwhile
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(verdict.status, QStringLiteral("Настройки сохранены успешно"));
    EXPECT_EQ(form->VexoModbus.UnitIdentifier, 12);
    EXPECT_TRUE(pumpUntil([&] { return linkGood() && !form->VexoModbus.bErrorStatus; }));
    EXPECT_EQ(saveWrites(), 1);
}

TEST_F(SaveBusyTest, DeferredSaveIsSentByTheRefreshPassThatFindsTheLineGood)
{
    enterServiceModeToSave();
    ASSERT_EQ(sim->command("silent on"), "ok");
    ASSERT_TRUE(
        waitUntil([&] { return form->VexoModbus.bErrorStatus.load(); }, std::chrono::seconds(10)));
    saveButton()->click();
    ASSERT_TRUE(CommandSaveSetting.IsPending());

    PassWatcher passes(form.get());
    ASSERT_EQ(sim->command("silent off"), "ok");
    ASSERT_TRUE(
        pumpUntil([&] { return passes.passesThatSentTheSave > 0; }, std::chrono::seconds(10)));
    EXPECT_EQ(passes.passesThatLeftItWaiting, 0);
    ASSERT_TRUE(pumpUntil([&] { return !form->session().saving(); }));
    EXPECT_EQ(saveWrites(), 1);
}

} // namespace
} // namespace Project2::Test

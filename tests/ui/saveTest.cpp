// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saving the settings through the window against the simulator: the check of the outcome, the
// reconnection with the ballast's new line settings, and what happens when it cannot be made.
#include "tests/ui/devsettingsFixture.h"

#include "model/AccessCodes.h"
#include "model/RegisterMap.h"
#include "tests/support/UnplugOnWrite.h"
#include "tests/support/WaitUntil.h"

#include <QFileInfo>

#include <iostream>
#include <thread>

namespace Project2::Test {
namespace {

const int SaveRegister = CommandSaveSetting.GetAddress();
const int AddressRegister = DeviceModbusAddress.GetAddress();
const int RateRegister = DeviceModbusBaudRate.GetAddress();

const QString Saved = QStringLiteral("Настройки сохранены успешно");

class SaveWindowTest : public DeviceSettingsWindowTest
{
protected:
    PictureButton *saveButton() { return control<PictureButton>("buttonSaveSetting"); }
    PictureButton *connectButton() { return control<PictureButton>("buttonConnect"); }
    UserSpinBox *deviceAddress() { return spinBox("numericUpDownDeviceMBAdr"); }
    UserSpinBox *connectionAddress() { return spinBox("numericUpDownMbAdr"); }
    ListComboBox *deviceRate() { return list("comboBoxDeviceMBBaudRate"); }
    QCheckBox *autoConnect() { return control<QCheckBox>("checkBoxAutoConnect"); }

    // Service mode with the save button usable.
    void enterServiceModeToSave()
    {
        enterServiceMode();
        ASSERT_TRUE(pumpUntil([&] { return saveButton()->isEnabled(); }));
    }

    void changeDeviceAddress(int address)
    {
        ASSERT_TRUE(pumpUntil([&] { return !deviceAddress()->isReadOnly(); }));
        typeInto(deviceAddress(), address);
        ASSERT_TRUE(waitForWrite(AddressRegister, address));
    }

    void changeDeviceRate(int index)
    {
        ASSERT_TRUE(pumpUntil([&] { return deviceRate()->isEnabled(); }));
        choose(deviceRate(), index);
        ASSERT_TRUE(waitForWrite(RateRegister, index));
    }

    // The click starts the save on the exchange thread; the window stays live until it is over,
    // reconnection included. What the status line showed as the save ended is kept: the next
    // pass puts its own news there, and at the tests' short pace that comes within milliseconds.
    void save()
    {
        const SaveEndWatch watch(*this);
        QTest::mouseClick(saveButton(), Qt::LeftButton);
        const bool ended =
            pumpUntil([&] { return !form->session().saving(); }, std::chrono::seconds(20));
        statusAtSaveEnd = watch.status;
        colourAtSaveEnd = watch.colour;
        errorFlagAtSaveEnd = watch.errorFlag;
        ASSERT_TRUE(ended);
    }
    QString statusAtSaveEnd;
    QColor colourAtSaveEnd;
    bool errorFlagAtSaveEnd = false;

    // The save gave the bus back. The exchange thread may be in a request of its own just now,
    // so the lock is waited for longer than one request can take; a lock the save kept never
    // comes free.
    bool busLockFree()
    {
        return BusLock::tryFor(form->VexoModbus, std::chrono::seconds(5)).ownsLock();
    }

    // Requests keep being answered on the connection as it now stands.
    bool linkAnswers()
    {
        const std::uint32_t answered = form->VexoModbus.RXPackets;
        return pumpUntil([&] {
            return linkGood() && !form->VexoModbus.bErrorStatus &&
                   form->VexoModbus.RXPackets >= answered + 4;
        });
    }
};

TEST_F(SaveWindowTest, WithoutLineChangeTheCheckFollowsAtOnce)
{
    enterServiceModeToSave();

    // A ballast that takes a while to save (its clock slowed to make that four seconds, so that a
    // slow machine's save cannot outlast it). Without a reconnection (and its pause) the check
    // finds it still saving: no text, and the button keeps its saving picture until the ballast
    // reports the outcome.
    ASSERT_EQ(sim->command("speed 0.25"), "ok");
    save();
    EXPECT_EQ(saveButton()->imageIndex(), 2);
    EXPECT_NE(statusAtSaveEnd, Saved);
    EXPECT_EQ(highlighted(), std::make_pair(SaveRegister, SaveRegister));
    EXPECT_EQ(connectionAddress()->value(), 100);
    EXPECT_TRUE(waitForWrite(SaveRegister, AccessCodes::Save));
    ASSERT_TRUE(
        pumpUntil([&] { return saveButton()->imageIndex() == 0; }, std::chrono::seconds(20)));

    // A ballast that saves at once is reported by the check itself.
    ASSERT_EQ(sim->command("speed 1000"), "ok");
    save();
    EXPECT_EQ(statusAtSaveEnd, Saved);
    EXPECT_EQ(colourAtSaveEnd, QColor(Qt::black));
    EXPECT_TRUE(linkAnswers());
}

TEST_F(SaveWindowTest, FailedSaveShowsItsPictureAtALaterRefresh)
{
    enterServiceModeToSave();
    ASSERT_EQ(sim->command("fail-save next"), "ok");
    save();
    ASSERT_TRUE(pumpUntil([&] { return saveButton()->imageIndex() == 3; }));
    EXPECT_EQ(simValue(SaveRegister), 0xFFFF);
}

// The whole service round: a new address and rate, saved with the reconnection allowed.
TEST_F(SaveWindowTest, NewAddressAndRateAreFollowedAfterTheSave)
{
    enterServiceModeToSave();
    changeDeviceAddress(12);
    changeDeviceRate(5); // 19200
    autoConnect()->setChecked(true);

    save();
    // The check after the reconnection read the saving state from the ballast at 12.
    EXPECT_EQ(statusAtSaveEnd, Saved);
    EXPECT_TRUE(busLockFree());
    EXPECT_EQ(connectionAddress()->value(), 12);
    EXPECT_EQ(list("cmbCommSpeed")->currentText(), "19200");
    EXPECT_FALSE(list("cmbCommSpeed")->isEnabled());
    EXPECT_EQ(form->VexoModbus.UnitIdentifier, 12);
    EXPECT_EQ(form->VexoModbus.Baudrate, 19200);
    EXPECT_EQ(form->VexoModbus.ConnectionTimeout, 500);
    EXPECT_EQ(connectButton()->imageIndex(), 1);
    EXPECT_TRUE(linkAnswers());
    ASSERT_TRUE(pumpUntil([&] { return saveButton()->imageIndex() == 0; }));

    // What the ballast was asked to do, in order, for the record.
    std::cout << "writes the simulator accepted:";
    for (const auto &write : seenWrites)
        std::cout << " " << write.first << "=" << write.second;
    for (const auto &write : simWrites())
        std::cout << " " << write.first << "=" << write.second;
    std::cout << "\n";
}

TEST_F(SaveWindowTest, RateChangeBringsItsOwnTimeout)
{
    enterServiceModeToSave();
    changeDeviceRate(7); // 38400
    autoConnect()->setChecked(true);
    save();
    EXPECT_EQ(statusAtSaveEnd, Saved);
    EXPECT_EQ(form->VexoModbus.Baudrate, 38400);
    EXPECT_EQ(form->VexoModbus.ConnectionTimeout, 250);
    EXPECT_EQ(form->VexoModbus.UnitIdentifier, 100);
    EXPECT_TRUE(linkAnswers());
}

// The ballast takes the save code, but its answer comes back spoiled: the save goes on as after
// an answered code. On the same line the check tells the outcome; with a new address the window
// follows the ballast, which has moved, and checks it there.
TEST_F(SaveWindowTest, SaveCodeWhoseAnswerIsLostIsCheckedAndFollowed)
{
    enterServiceModeToSave();
    ASSERT_EQ(sim->command("speed 1000"), "ok");
    ASSERT_EQ(sim->command("fault echo next 1").rfind("ok", 0), 0u);
    save();
    EXPECT_EQ(statusAtSaveEnd, Saved);
    EXPECT_EQ(colourAtSaveEnd, QColor(Qt::black));
    EXPECT_TRUE(linkAnswers());

    changeDeviceAddress(12);
    autoConnect()->setChecked(true);
    ASSERT_TRUE(pumpUntil([&] { return saveButton()->isEnabled(); }));
    ASSERT_EQ(sim->command("fault echo next 1").rfind("ok", 0), 0u);
    save();
    EXPECT_EQ(statusAtSaveEnd, Saved);
    EXPECT_EQ(connectionAddress()->value(), 12);
    EXPECT_EQ(form->VexoModbus.UnitIdentifier, 12);
    EXPECT_EQ(connectButton()->imageIndex(), 1);
    EXPECT_TRUE(linkAnswers());
    EXPECT_EQ(simValue(SaveRegister), 0);
}

// The adapter is pulled out as the save code leaves: the check cannot be made on the port at
// all, which is not the ballast's silence ("#2"). The settings are those of the connection, so
// it is the save's own error; the window then waits for its port as after any lost port.
TEST_F(SaveWindowTest, CheckWithoutItsPortIsSaveError1)
{
    enterServiceModeToSave();
    {
        const UnplugOnWrite unplug(form->VexoModbus, &form->session().lineLog, *sim,
                                   AccessCodes::Save, std::chrono::seconds(3));
        save();
        EXPECT_EQ(unplug.reply(), "ok unplugged for 3000 ms");
    }
    EXPECT_EQ(statusAtSaveEnd, QStringLiteral("Ошибка сохранения настроек #1"));
    EXPECT_EQ(colourAtSaveEnd, QColor(Qt::red));
    EXPECT_TRUE(errorFlagAtSaveEnd);
    EXPECT_TRUE(pumpUntil([&] { return linkGood() && !form->VexoModbus.bErrorStatus; },
                          std::chrono::seconds(20)));
}

TEST_F(SaveWindowTest, WithoutAutoConnectTheConnectionKeepsItsSettings)
{
    enterServiceModeToSave();
    changeDeviceAddress(12);
    ASSERT_FALSE(autoConnect()->isChecked());
    save();
    EXPECT_EQ(connectionAddress()->value(), 100);
    EXPECT_EQ(form->VexoModbus.UnitIdentifier, 100);
    EXPECT_TRUE(form->VexoModbus.Connected());
    // Once the ballast uses its new address, the old one goes unanswered.
    EXPECT_TRUE(
        pumpUntil([&] { return !form->VexoModbus.bConnectStatus; }, std::chrono::seconds(10)));
}

TEST_F(SaveWindowTest, LineSettingsTheConnectionCannotTakeAreNotTakenOver)
{
    enterServiceModeToSave();
    autoConnect()->setChecked(true);
    // Planted in the ballast past its checks: an address of 0 and a rate code beyond the list.
    const struct
    {
        int reg;
        int value;
        std::function<bool()> shown;
        QString message;
    } cases[] = {
        {AddressRegister, 0, [&] { return deviceAddress()->value() == 0; },
         QStringLiteral("Переподключение не выполнено: адрес 0 не может быть адресом подключения")},
        {RateRegister, 15, [&] { return deviceRate()->currentIndex() == -1; },
         QStringLiteral("Переподключение не выполнено: у аппарата не выбраны скорость, "
                        "стоп-биты или четность")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reg);
        simSet(c.reg, c.value);
        ASSERT_TRUE(pumpUntil(c.shown));
        save();
        EXPECT_EQ(statusAtSaveEnd, c.message);
        EXPECT_EQ(colourAtSaveEnd, QColor(Qt::red));
        EXPECT_EQ(connectionAddress()->value(), 100);
        EXPECT_EQ(list("cmbCommSpeed")->currentText(), "9600");
        // The ballast keeps the line it uses, and so does the tool.
        EXPECT_TRUE(linkAnswers());
        simSet(AddressRegister, 100);
        simSet(RateRegister, 3);
        ASSERT_TRUE(pumpUntil([&] { return saveButton()->isEnabled(); }));
    }
}

TEST_F(SaveWindowTest, PortLostDuringTheReconnectionLeavesTheLinkClosed)
{
    enterServiceModeToSave();
    changeDeviceAddress(12);
    autoConnect()->setChecked(true);

    // The adapter goes away while the tool waits for the ballast to switch over, and comes back
    // only after the tool has tried to reopen it.
    std::jthread unplug([this] {
        ASSERT_TRUE(waitUntil([&] { return !form->VexoModbus.Connected(); }));
        EXPECT_EQ(sim->command("unplug 3500"), "ok unplugged for 3500 ms");
    });
    save();
    unplug.join();

    EXPECT_FALSE(form->VexoModbus.Connected());
    EXPECT_FALSE(form->VexoModbus.bConnectStatus);
    EXPECT_TRUE(busLockFree());
    EXPECT_EQ(statusText(), QStringLiteral("Связь потерена так как сменились настройки Modbus"));
    EXPECT_EQ(statusColour(), QColor(Qt::red));
    // The panel says closed, and holds the ballast's new settings for the next connect.
    EXPECT_EQ(connectButton()->imageIndex(), 0);
    EXPECT_TRUE(list("cmbCommPort")->isEnabled());
    EXPECT_TRUE(list("cmbCommSpeed")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("buttonInputService")->isEnabled());
    EXPECT_EQ(connectionAddress()->value(), 12);

    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(QString::fromStdString(sim->path())); },
                          std::chrono::seconds(10)));
    clickConnectButton();
    EXPECT_TRUE(form->VexoModbus.Connected());
    EXPECT_TRUE(linkAnswers());
}

TEST_F(SaveWindowTest, SaveAskedDuringALineErrorGoesOutWhenTheLineIsBack)
{
    enterServiceModeToSave();
    // The line fails after the last refresh: the button is still usable when the click comes.
    ASSERT_EQ(sim->command("silent on"), "ok");
    ASSERT_TRUE(
        waitUntil([&] { return form->VexoModbus.bErrorStatus.load(); }, std::chrono::seconds(10)));
    // Clicked as the user does, but without letting a refresh in between.
    saveButton()->click();
    EXPECT_EQ(statusText(), QStringLiteral("Нет связи с аппаратом: настройки будут сохранены, "
                                           "когда связь восстановится"));
    EXPECT_EQ(statusColour(), QColor(Qt::red));
    EXPECT_FALSE(wrote(SaveRegister));

    ASSERT_EQ(sim->command("silent off"), "ok");
    EXPECT_TRUE(waitForWrite(SaveRegister, AccessCodes::Save, std::chrono::seconds(10)));
    ASSERT_TRUE(pumpUntil([&] { return saveButton()->imageIndex() == 0; }));
    // Sent once only.
    ASSERT_TRUE(waitForRefreshes(2));
    EXPECT_EQ(std::count(seenWrites.begin(), seenWrites.end(),
                         std::make_pair(SaveRegister, int{AccessCodes::Save})),
              1);
}

} // namespace
} // namespace Project2::Test

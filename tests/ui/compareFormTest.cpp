// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The compare window opened from the form: a restore keeps the ballast's rate and address unless
// asked for them; asked, it changes them, and the offered save ends with the form connected at
// the new settings.
#include "backup/SettingsFileReader.h"
#include "model/AccessCodes.h"
#include "model/RegisterMap.h"
#include "session/BatchBackup.h"
#include "tests/ui/setupFixture.h"
#include "ui/tools/SettingsCompareModel.h"
#include "ui/tools/SettingsCompareWindow.h"
#include "ui/tools/SettingsFileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace Project2::Test {
namespace {

class CompareFromFormTest : public ControlWindowTest
{
protected:
    // «Записать в аппарат», and the wait until its report is in the window.
    static void restoreAndWait(SettingsCompareWindow *window)
    {
        window->restoreToDevice();
        ASSERT_TRUE(pumpUntil([&] { return !window->restoring(); }, std::chrono::seconds(20)));
    }
};

TEST_F(CompareFromFormTest, FileMenuOffersBackupAndCompareAfterTheRecordingsBeforeExit)
{
    QStringList items;
    for (QAction *action : control<QMenu>("menuFile")->actions())
        if (!action->isSeparator())
            items << action->text();
    // Each item of the menu has a letter of its own.
    EXPECT_EQ(items, (QStringList{"&Открыть запись…", "&Сохранить запись…", "&Автозапись",
                                  "Сохранить &настройки аппарата…", "С&равнить с файлом…",
                                  "Отчёт о &посещении…", "В&ыход"}));
}

// «Сохранить настройки аппарата…» offers the name a batch backup of the overview gives the same
// ballast's file, so the two ways never leave two names for one ballast in a folder.
TEST_F(CompareFromFormTest, ASingleBackupSuggestsTheNameABatchBackupGives)
{
    QString suggested;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(top); dialog && dialog->isVisible()) {
                suggested = QFileInfo(dialog->selectedFiles().value(0)).fileName();
                dialog->reject();
            }
    });
    answer.start(5);
    form->findChild<QAction *>(QStringLiteral("actionSaveDeviceSettings"))->trigger();
    answer.stop();
    EXPECT_EQ(suggested.toStdString(),
              BackupFileName(form->VexoModbus.UnitIdentifier, form->VexoModbus.sDeviceName()));
    EXPECT_EQ(suggested.left(4),
              QString("%1_").arg(form->VexoModbus.UnitIdentifier, 3, 10, QLatin1Char('0')));
}

TEST_F(CompareFromFormTest, RateAndAddressAreKeptUnlessAskedForThenSavedAndFollowed)
{
    // A file of this ballast at 19200 baud, address 12.
    simSet(40021, 5);
    simSet(40020, 12);
    ASSERT_TRUE(pumpUntil([] {
        std::uint16_t v = 0;
        return DeviceModbusAddress.GetValue(v) && v == 12;
    }));
    const QString path = QString::fromStdString(sim->directory()) + "/clone.vexo.json";
    ASSERT_EQ(SettingsFileDialogs::WriteBackup(form->VexoModbus, Endpoint{sim->path()}, path), "");
    simSet(40021, 3);
    simSet(40020, 100);
    enterServiceMode();

    const auto file = Backup::LoadSettingsFile(path.toStdString());
    ASSERT_TRUE(file);
    SettingsCompareWindow *window = form->openCompareWindow(*file.file, path);
    ASSERT_TRUE(pumpUntil([&] { return window->model().differences() == 2; }));
    simWrites();
    auto *lineSettings = window->findChild<QCheckBox *>("checkBoxRestoreLineSettings");
    ASSERT_NE(lineSettings, nullptr);
    EXPECT_FALSE(lineSettings->isChecked());
    restoreAndWait(window);
    EXPECT_TRUE(simWrites().empty());
    const QString kept = window->findChild<QPlainTextEdit *>()->toPlainText();
    EXPECT_TRUE(kept.contains(
        "Настройки Modbus / Адрес Modbus: оставлено как в аппарате (100), в файле 12"))
        << kept.toStdString();
    EXPECT_TRUE(kept.contains("Настройки Modbus аппарата оставлены как были."))
        << kept.toStdString();

    lineSettings->setChecked(true);
    restoreAndWait(window);
    EXPECT_TRUE(window->lastReport().allTook());
    EXPECT_EQ(simWrites(), (std::vector<std::pair<int, int>>{{40020, 12}, {40021, 5}}));
    EXPECT_TRUE(window->findChild<QPlainTextEdit *>()->toPlainText().contains(
        "Адрес 12 свободен на линии."));

    QPushButton *save = nullptr;
    for (auto *button : window->findChildren<QPushButton *>())
        if (button->text() == "Сохранить в аппарате и переподключиться")
            save = button;
    ASSERT_NE(save, nullptr);
    const SaveEndWatch verdict(*this);
    save->click();
    ASSERT_TRUE(pumpUntil(
        [&] {
            return !form->session().saving() && form->VexoModbus.UnitIdentifier == 12 &&
                   form->VexoModbus.Baudrate == 19200 && linkGood();
        },
        std::chrono::seconds(15)));
    EXPECT_EQ(verdict.status, QStringLiteral("Настройки сохранены успешно"));
    // The restore's save followed the line by itself: the user's box says what it said.
    EXPECT_FALSE(control<QCheckBox>("checkBoxAutoConnect")->isChecked());
    EXPECT_EQ(control<QWidget>("numericUpDownMbAdr")->property("value").toInt(), 12);
    ASSERT_TRUE(pumpUntil([&] { return window->model().differences() == 0; }));
}

// The user decides on the comparison they see; after a reconnection the ballast that answers may
// be another one, so the first press only shows the comparison with it, and the next one writes.
TEST_F(CompareFromFormTest, AfterAReconnectionTheFirstPressWritesNothing)
{
    const QString path = QString::fromStdString(sim->directory()) + "/before.vexo.json";
    ASSERT_EQ(SettingsFileDialogs::WriteBackup(form->VexoModbus, Endpoint{sim->path()}, path), "");
    const int power = simValue(40024);
    simSet(40024, power + 40);
    enterServiceMode();
    const auto file = Backup::LoadSettingsFile(path.toStdString());
    ASSERT_TRUE(file);
    SettingsCompareWindow *window = form->openCompareWindow(*file.file, path);
    ASSERT_TRUE(pumpUntil([&] { return window->model().differences() == 1; }));

    clickConnectButton();
    ASSERT_TRUE(pumpUntil([&] { return !form->VexoModbus.Connected(); }));
    clickConnectButton();
    ASSERT_TRUE(pumpUntil([&] { return linkGood() && form->VexoModbus.bDeviceNameIsRead; }));
    ASSERT_TRUE(waitForRefreshes(2));
    if (simValue(InputServiceLogin.GetAddress()) != AccessCodes::Service)
        enterServiceMode();
    simWrites();
    restoreAndWait(window);
    EXPECT_TRUE(simWrites().empty());
    EXPECT_TRUE(window->findChild<QPlainTextEdit *>()->toPlainText().contains(
        "Ничего не записано: проверьте сравнение с этим аппаратом"));

    restoreAndWait(window);
    EXPECT_TRUE(window->lastReport().allTook());
    EXPECT_EQ(simWrites(), (std::vector<std::pair<int, int>>{{40024, power}}));

    // The restore is in the event log like any write of the form: old → new.
    const bool logged = form->recorder.read([&](const auto &, const auto &log, const auto &) {
        return std::any_of(log.events.begin(), log.events.end(), [&](const Record::Event &e) {
            return e.kind == Record::EventKind::Write && e.code == 40024 &&
                   e.oldValue == power + 40 && e.newValue == power;
        });
    });
    EXPECT_TRUE(logged);
}

// The restore's requests are the exchange thread's: while a ballast that does not answer keeps
// them waiting for their timeouts, the window's own timers keep their pace.
TEST_F(CompareFromFormTest, TheWindowStaysLiveWhileARestoreWaitsForTheBallast)
{
    const QString path = QString::fromStdString(sim->directory()) + "/slow.vexo.json";
    ASSERT_EQ(SettingsFileDialogs::WriteBackup(form->VexoModbus, Endpoint{sim->path()}, path), "");
    simSet(40024, simValue(40024) + 40);
    enterServiceMode();
    const auto file = Backup::LoadSettingsFile(path.toStdString());
    ASSERT_TRUE(file);
    SettingsCompareWindow *window = form->openCompareWindow(*file.file, path);
    ASSERT_TRUE(pumpUntil([&] { return window->model().differences() == 1; }));

    ASSERT_EQ(sim->command("silent on"), "ok");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    window->restoreToDevice();
    EXPECT_TRUE(window->restoring());
    ASSERT_TRUE(pumpUntil([&] { return !window->restoring(); }, std::chrono::seconds(20)));
    timer.stop();
    // The first read alone waits out a 500 ms timeout.
    EXPECT_GE(ticks, 10);
    EXPECT_TRUE(window->findChild<QPlainTextEdit *>()->toPlainText().contains(
        "Настройки аппарата не прочитаны: аппарат не ответил. Ничего не записано."));
    ASSERT_EQ(sim->command("silent off"), "ok");
}

} // namespace
} // namespace Project2::Test

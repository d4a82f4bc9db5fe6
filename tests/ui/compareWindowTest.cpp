// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The compare window on its own, against the simulator: the table marks exactly the changed
// settings with the form's captions, follows the ballast live, and «Записать в аппарат» writes
// exactly those, reports them and offers the save.
#include "backup/SettingsCatalog.h"
#include "backup/SettingsFileReader.h"
#include "backup/SettingsFileWriter.h"
#include "link/ExchangePass.h"
#include "model/AccessCodes.h"
#include "tests/integration/devlinkSimFixture.h"
#include "tests/integration/reliabilityWriteLog.h"
#include "texts/SettingCaptions.h"
#include "ui/tools/SettingsCompareModel.h"
#include "ui/tools/SettingsCompareWindow.h"
#include "ui/tools/SettingsFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

#include <gmock/gmock.h>

namespace Project2::Test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Runs the compare window on a link to the simulator: a backup is written and loaded, registers
// are changed behind the link's back, and the table, the restore's report and the writes the
// simulator accepted are checked against each other. A change made with `command()` reaches the
// link's values through `pass()`, and the tests then call `refreshFromLink()` before they read the
// table. One test needs no simulator and checks only the wording. Cells are read by setting name,
// so the checks do not depend on row numbers.
QString cell(const SettingsCompareModel &model, const char *name, int column)
{
    const int row = model.rowOf(*Backup::FindSetting(name));
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

TEST(CompareWindowTexts, FileProblemsAndSettingsInTheFormsWords)
{
    Backup::FileProblem problem;
    problem.kind = Backup::FileProblem::Kind::RegisterMismatch;
    problem.key = "settings.LampStabMode";
    problem.expected = "40036";
    problem.found = "40037";
    EXPECT_EQ(SettingsFileDialogs::DescribeProblem(problem),
              "Ключ settings.LampStabMode: номер регистра 40037 не соответствует параметру "
              "(должен быть 40036)");
    // The locale is passed in explicitly, so the decimal comma expected below does not depend on
    // the machine's settings.
    const QLocale russian(QLocale::Russian);
    const auto &current = *Backup::FindSetting("NominalLampCurrent_mA");
    // The stored 345 mA is shown in amperes with one decimal: 0.345 becomes «0,3».
    EXPECT_EQ(SettingCaptions::value(current, 345, russian), "0,3");
    // The match is exact, including the two spaces before the arrow; the group name below has a
    // doubled space as well.
    EXPECT_EQ(SettingCaptions::value(*Backup::FindSetting("LampStartMode"), 5, russian),
              "Прогрев  -> Выключение");
    EXPECT_EQ(SettingCaptions::caption(*Backup::FindSetting("HeatingCathodesTime_Sec")),
              "Время прогрева [с]");
    EXPECT_EQ(SettingCaptions::group(*Backup::FindSetting("HeatingCathodesTime_Sec")),
              "Предварит.  прогрев электродов");
}

class CompareWindowWithSim : public LinkToSim
{
protected:
    void pass() { ASSERT_EQ(RunExchangePass(link), PassEnd::Completed); }
    // «Записать в аппарат», and the wait until its report is in the window.
    static void restoreAndWait(SettingsCompareWindow &window)
    {
        // `restoreToDevice()` returns while the restore is still running, so its report can be
        // read only after `restoring()` turns false. `qWaitFor` processes events meanwhile and
        // gives up after 20 seconds.
        window.restoreToDevice();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.restoring(); }, 20000));
    }
};

// A label's text as it appears: a label that takes its text for markup shows no tags.
QString shownText(const QLabel &label)
{
    // Automatic format leaves the choice to Qt, so the same test Qt offers for it is applied here.
    // Text that passes for markup goes through a document, which drops the tags: a link would come
    // back as its caption alone, and a search for the literal tag text would then fail.
    if (label.textFormat() == Qt::PlainText ||
        (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text())))
        return label.text();
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

// A file's type that looks like a link is text: in the question whether to open another
// ballast's file, and in the compare window's header.
TEST_F(CompareWindowWithSim, AFilesTypeIsShownAsWrittenNeverAsALink)
{
    pass();
    const QString path = QString::fromStdString(sim.directory()) + "/linked.vexo.json";
    const Endpoint line{sim.path(), 9600, SerialParity::None, SerialStopBits::One, 100};
    ASSERT_EQ(SettingsFileDialogs::WriteBackup(link, line, path), "");
    // Starting from a real backup and changing only the type keeps the rest of the file in
    // agreement with the ballast.
    Backup::SettingsFile changed = *Backup::LoadSettingsFile(path.toStdString()).file;
    const std::string linkText = "<a href='https://x.invalid'>update here</a>";
    changed.deviceType = linkText;
    ASSERT_EQ(Backup::SaveSettingsFile(changed, path.toStdString()), "");

    QWidget parent;
    QStringList asked;
    QTimer answer;
    // The question box blocks inside `OpenForDevice`, so it has to be answered from a timer that
    // fires in the box's own event loop. The timer therefore starts before the call and stops
    // after it.
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(top);
            if (!box || !box->isVisible())
                continue;
            // The texts are collected before the click, since pressing the button ends the box.
            for (const QLabel *label : box->findChildren<QLabel *>())
                asked << shownText(*label);
            box->button(QMessageBox::Yes)->click();
        }
    });
    answer.start(5);
    const auto file = SettingsFileDialogs::OpenForDevice(
        &parent, path, QString::fromStdString(link.sDeviceName()),
        SettingsFileDialogs::AskWithMessageBox(&parent));
    answer.stop();
    ASSERT_TRUE(file);
    const QString literal = QString::fromStdString(linkText);
    // The quotation marks are part of the search, so the whole type, tags included, has to stand
    // between them.
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [&](const QString &t) {
        return t.contains("«" + literal + "»");
    })) << asked.join("\n").toStdString();

    // The header gets the same check separately, because it is built by the window and not by the
    // question box.
    SettingsCompareWindow window(link);
    window.setFile(*file, path);
    const auto labels = window.findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel *label) {
        return shownText(*label).contains("аппарат «" + literal + "»");
    }));
}

TEST_F(CompareWindowWithSim, MarksTheChangedSettingsLiveAndWritesExactlyThoseBack)
{
    pass();
    const QString path = QString::fromStdString(sim.directory()) + "/backup.vexo.json";
    ASSERT_EQ(SettingsFileDialogs::WriteBackup(link, Endpoint{sim.path()}, path), "");
    const auto file = Backup::LoadSettingsFile(path.toStdString());
    ASSERT_TRUE(file);

    SettingsCompareWindow window(link);
    window.setFile(*file.file, path);
    // The window has to be shown: a child of a hidden window reports `isVisible()` as false, and
    // the save button is checked that way at the end.
    window.show();
    const auto &model = window.model();
    EXPECT_EQ(model.differences(), 0);
    QPushButton *restore = nullptr;
    for (auto *button : window.findChildren<QPushButton *>())
        if (button->text() == "Записать в аппарат")
            restore = button;
    ASSERT_NE(restore, nullptr);
    EXPECT_FALSE(restore->isEnabled()); // nothing to write

    const int power = simRegister(40024);
    command("set NominalLampPower_Wt " + std::to_string(power + 50));
    command("set HeatingCathodesCurrent_mA 3450");
    // The mode is 0 or 1, so 1 minus the present value is sure to differ from the one in the file.
    command("set LampStabMode " + std::to_string(1 - simRegister(40036)));
    pass();
    window.refreshFromLink();
    EXPECT_EQ(model.differences(), 3);
    EXPECT_TRUE(restore->isEnabled());
    EXPECT_EQ(cell(model, "NominalLampPower_Wt", SettingsCompareModel::CaptionColumn),
              "Номинальная мощность [Вт]");
    EXPECT_EQ(cell(model, "NominalLampPower_Wt", SettingsCompareModel::DeviceColumn),
              QString::number(power + 50));
    EXPECT_EQ(cell(model, "NominalLampPower_Wt", SettingsCompareModel::FileColumn),
              QString::number(power));
    EXPECT_EQ(cell(model, "NominalLampPower_Wt", SettingsCompareModel::MarkColumn), "≠");
    // This table uses the default locale, so the expected text is put together from that locale's
    // own digits and decimal point. 3450 mA is expected as 3 and 4 around it: the remaining 0.05
    // is dropped, not rounded up.
    EXPECT_EQ(cell(model, "HeatingCathodesCurrent_mA", SettingsCompareModel::DeviceColumn),
              QLocale().toString(3) + QLocale().decimalPoint() + "4");
    EXPECT_EQ(cell(model, "HeatingLamp_Prc", SettingsCompareModel::MarkColumn), "");
    // Every stored setting once, each of the form's groups together: a group once left never
    // comes back further down.
    ASSERT_EQ(model.rowCount(), static_cast<int>(Backup::Settings().size()));
    QStringList groups;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QString group = model.index(r, SettingsCompareModel::GroupColumn).data().toString();
        // A row of the same group as the one before is passed over; a group seen earlier but not
        // just before is a failure. Groups A, A, B, A would fail at row 3.
        if (!groups.isEmpty() && groups.back() == group)
            continue;
        EXPECT_FALSE(groups.contains(group)) << group.toStdString() << " again at row " << r;
        groups << group;
    }

    // The picture is saved only when the variable names a folder, so an ordinary run writes none.
    if (const QByteArray dir = qgetenv("VEXO_COMPARE_SCREENSHOT"); !dir.isEmpty()) {
        QApplication::processEvents();
        window.grab().save(QString::fromLocal8Bit(dir) + "/compare.png");
    }

    // In service mode, as the form's service button leaves it.
    ASSERT_TRUE(link.WriteRegisterNow(40014, AccessCodes::Service).done());
    pass();
    // The result is dropped on purpose: the call clears the log of earlier writes, among them the
    // access code, so the next call lists the restore's writes alone.
    acceptedWrites();
    QSignalSpy saves(&window, &SettingsCompareWindow::saveRequested);
    // Stopped at once: the window stays live while the restore runs, and what was not begun is
    // not written.
    window.restoreToDevice();
    EXPECT_TRUE(window.restoring());
    // The stop comes before the event loop has run again. The restore still has to end by itself
    // and leave a report, which is why the wait follows.
    window.stopRestore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.restoring(); }, 20000));
    EXPECT_TRUE(acceptedWrites().empty());
    EXPECT_TRUE(window.lastReport().stopped);
    EXPECT_THAT(window.findChild<QPlainTextEdit *>()->toPlainText().toStdString(),
                HasSubstr("Запись остановлена"));

    restoreAndWait(window);
    // The stopped attempt wrote nothing, so all three differences are still there for this one.
    // `ElementsAre` fixes both the number and the order of the writes, here by rising register
    // number. For the last two the simulator's values after the restore are used; that they equal
    // the file's is shown by the zero differences below.
    EXPECT_THAT(acceptedWrites(), ElementsAre("40024 " + std::to_string(power),
                                              "40036 " + std::to_string(simRegister(40036)),
                                              "40040 " + std::to_string(simRegister(40040))));
    EXPECT_TRUE(window.lastReport().allTook());
    const QString text = window.findChild<QPlainTextEdit *>()->toPlainText();
    EXPECT_THAT(text.toStdString(),
                HasSubstr("Основные параметры лампы / Номинальная мощность [Вт]: записано"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Записано 3 из 3."));

    pass();
    window.refreshFromLink();
    EXPECT_EQ(model.differences(), 0);
    // Looked up by its caption only now, after a restore that wrote something, since the save is
    // offered on the strength of that.
    QPushButton *save = nullptr;
    for (auto *button : window.findChildren<QPushButton *>())
        if (button->text() == "Сохранить настройки в аппарате")
            save = button;
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isVisible());
    save->click();
    ASSERT_EQ(saves.count(), 1);
    // The signal's first argument tells whether Modbus settings were among those written; here
    // only lamp settings were.
    EXPECT_FALSE(saves.at(0).at(0).toBool()); // no Modbus setting was written
}

TEST_F(CompareWindowWithSim, OutsideServiceModeSettingsAreSkippedWithTheLevelTheyNeed)
{
    pass();
    const QString path = QString::fromStdString(sim.directory()) + "/backup.vexo.json";
    ASSERT_EQ(SettingsFileDialogs::WriteBackup(link, Endpoint{sim.path()}, path), "");
    SettingsCompareWindow window(link);
    window.setFile(*Backup::LoadSettingsFile(path.toStdString()).file, path);
    // The two settings need different levels, service and super-service, so the report has to give
    // each its own reason and not one for the whole restore.
    command("set NominalLampPower_Wt 990");
    command("set LampCurrentCalibrateCoefficient 3");
    pass();
    // Clears the log, so that an empty list after the restore means the restore itself wrote
    // nothing.
    acceptedWrites();
    restoreAndWait(window);
    EXPECT_TRUE(acceptedWrites().empty());
    const std::string text = window.findChild<QPlainTextEdit *>()->toPlainText().toStdString();
    EXPECT_THAT(text, HasSubstr("Номинальная мощность [Вт]: пропущено, изменяется только в "
                                "сервисном режиме"));
    // The report puts the group before the caption, so the coefficient appears here as plain «Ток
    // лампы»; the search matches from the caption on.
    EXPECT_THAT(text, HasSubstr("Ток лампы: пропущено, изменяется только в суперсервисном режиме"));
}

} // namespace
} // namespace Project2::Test

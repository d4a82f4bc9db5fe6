// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The overview against a simulated plant whose every value is pinned: each cell of each row is
// the simulator's own value as the form would show it; the names the engineer gives and the
// site's rated lamp life show and are remembered. The batches started from it: restore and lamp
// reset reach the chosen ballasts only (the ballasts' logs say so), a backup cancelled while on
// a silent ballast leaves the rest untouched, and the overview goes on reading meanwhile. A
// restore's save ends as the form's save does, and takes no ballast off the shared line.
#include "backup/SettingsFileReader.h"
#include "model/AccessCodes.h"
#include "model/StateNames.h"
#include "session/BatchBackup.h"
#include "tests/ui/support/WindowWithSim.h"
#include "texts/DisplayFormat.h"
#include "ui/tools/BallastNames.h"
#include "ui/tools/BatchWindow.h"
#include "ui/tools/LampLife.h"
#include "ui/tools/OverviewModel.h"
#include "ui/tools/OverviewWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace Project2;
using namespace Project2::Test;

namespace {

// Eleven ballasts at 1-11 and the form's at 100.
class OverviewBatchTest : public WindowWithSim
{
protected:
    // The address list yields twelve simulated ballasts, 1 to 11 plus 100, and openAndWait counts
    // on exactly that number of rows.
    OverviewBatchTest()
        : WindowWithSim({"--plant", "--address", "1-11,100"})
    {}

    // Turning the write logs on here, before a test does anything, lets writesOf tell later that a
    // ballast got no write at all. The names VEXO-1 to VEXO-11 differ on purpose: a restore
    // compares the type, so a test that wants a ballast to accept another's file has to rename it
    // first. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        // The base comes first because the loop below already talks to the simulator.
        WindowWithSim::SetUp();
        for (int a : Others) {
            ASSERT_EQ(sim.command(at(a) + "writelog on"), "ok");
            ASSERT_EQ(sim.command(at(a) + "name VEXO-" + std::to_string(a)), "ok");
        }
    }

    // Addresses a simulator command to one ballast: at(3) gives "@3 ", and the trailing space lets
    // the command be appended directly.
    static std::string at(int a) { return "@" + std::to_string(a) + " "; }

    // Reads one value straight from the simulator, past the form and the overview, so it can check
    // what really reached the ballast. A reply "ok 280" passes the prefix test, and the text from
    // the fourth character on becomes 280. The check is an EXPECT because gtest allows ASSERT only
    // in functions returning void, so parsing follows even after a mismatch.
    int get(int a, const std::string &what)
    {
        const std::string reply = sim.command(at(a) + "get " + what);
        EXPECT_EQ(reply.rfind("ok ", 0), 0u) << reply;
        return std::stoi(reply.substr(3));
    }

    // Returns the logged writes as register and value pairs, in the order the simulator lists
    // them. After the leading "ok" is cut off, the rest is read in threes: a word that is dropped,
    // the register, the value. A reply of just "ok" gives an empty vector, which the tests take as
    // "nothing was written here".
    std::vector<std::pair<int, int>> writesOf(int a)
    {
        std::istringstream in(sim.command(at(a) + "writes").substr(2));
        std::vector<std::pair<int, int>> out;
        std::string w;
        int reg = 0;
        int value = 0;
        while (in >> w >> reg >> value)
            out.emplace_back(reg, value);
        return out;
    }

    // Brings a test to its common starting point: form connected, overview open, one good answer
    // from each ballast. A test that silences a ballast must do so after this call, or the wait
    // runs its full 60 seconds. A timeout is recorded as a failure, but the window is still
    // returned and the test goes on.
    OverviewWindow *openAndWait()
    {
        connectToSim();
        OverviewWindow *overview = window->openOverview();
        const OverviewModel &model = overview->model();
        EXPECT_TRUE(pumpUntil(
            [&] {
                // Eleven ballasts from the plant and the form's own at 100.
                if (model.rowCount() != 12)
                    return false;
                // A row can be there before its ballast has answered, so the row count alone does
                // not show that the cells have values.
                for (const PolledBallast &b : model.ballasts())
                    if (!b.lastGood)
                        return false;
                return true;
            },
            std::chrono::seconds(60)));
        return overview;
    }

    // The form's ballast in `level`, as its service button (and the password) leave it. The
    // password stays in its box, or the form's next refresh would leave super-service again.
    void formAt(ServiceLevel level)
    {
        // The box is filled before the login code is written, so a refresh falling between the two
        // already finds the password that belongs to the new level. For the other levels it is
        // emptied.
        window->findChild<QLineEdit *>("textBoxLogin")
            ->setText(level == ServiceLevel::SuperService ? QStringLiteral(VEXO_TEST_PASSWORD)
                                                          : QString());
        // The write goes to the ballast the form is connected to, so it does not show in the logs
        // of ballasts 1 to 11. A failed ASSERT leaves only this helper; the calling test
        // continues.
        ASSERT_TRUE(window->VexoModbus.WriteRegisterNow(40014, loginCodeFor(level)).done());
        // A finished write is not enough: the tests go on to actions that depend on the level, so
        // this waits until the form's own cell has read the code back. The local variable counts
        // only when GetValue reports that there is a value.
        ASSERT_TRUE(pumpUntil([&] {
            std::uint16_t login = 0;
            return InputServiceLogin.GetValue(login) && login == loginCodeFor(level);
        }));
    }

    // Refreshes the batch window on each turn before asking whether it still runs, so the result
    // rows the tests read next do not depend on the window's own refresh pace. Returns false if
    // the job has not ended within 60 seconds.
    bool waitForEnd(BatchWindow *batch)
    {
        return pumpUntil(
            [&] {
                batch->refresh();
                return !batch->running();
            },
            std::chrono::seconds(60));
    }

    // The form's ballast at 100 is left out, as its registers are also written by formAt and by
    // the form's save.
    static constexpr int Others[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
};

// The values one ballast is pinned to, in the units of the simulator's registers: volts, watts,
// degrees, two flag words, the state code, lamp hours and minutes, milliamperes. pinnedFor fills
// it by position, so the order of the fields must match the order there.
struct Pinned
{
    int voltage, power, temperature, flags, captured, state, hours, minutes, current;
};

// Derives the values from the address so that a cell showing a neighbour's value fails. Ballast 4
// gets 204 V, 112 W, 24 degrees, flag word 512 both present and captured, state 5, 4000 h 4 min
// and 1148 mA. Ballast 6 has a captured flag but no present one, which tests that a captured flag
// alone marks a row as a problem.
Pinned pinnedFor(int a)
{
    return {200 + a,
            100 + 3 * a,
            20 + a,
            a == 4 ? 1 << 9 : 0,
            a == 4   ? 1 << 9
            : a == 6 ? 1 << 3
                     : 0, // the worn lamp captures its own flag
            a % 2 == 0 ? 5 : 3,
            1000 * a,
            a,
            1000 + 37 * a};
}

// Builds the expected text of a flags cell from the shared name table, so the test holds no second
// copy of the names. Sixteen names make fifteen separators, which the wait on ballast 4 counts
// further down.
QString flagText(int word)
{
    QStringList names;
    // A string_view need not end in a zero byte, so its length is passed along.
    for (const std::string_view n : StateNames::SetFlagNames(static_cast<std::uint16_t>(word)))
        names << QString::fromLatin1(n.data(), static_cast<int>(n.size()));
    return names.join(QStringLiteral(", "));
}

// Pins the plant first, then opens the overview and compares each row with values computed here
// from the same pins and the same formatting functions the program uses. The later parts build on
// the earlier ones: the lamp filter needs the pinned hours and the rated life, and the column
// widths are measured with the names already given.
TEST_F(OverviewBatchTest, EveryCellIsTheSimulatorsValueWithTheNamesAndTheLampLifeShare)
{
    for (int a : Others) {
        const Pinned p = pinnedFor(a);
        for (const auto &[name, value] :
             std::vector<std::pair<std::string, int>>{{"ACVoltage_V", p.voltage},
                                                      {"LoadACPower_Wt", p.power},
                                                      {"Temperature_Deg", p.temperature},
                                                      {"ErrorsFlags", p.flags},
                                                      {"CaptureErrorsFlags", p.captured},
                                                      {"SystemState", p.state},
                                                      {"LampResource_Hours", p.hours},
                                                      {"LampResource_Minutes", p.minutes},
                                                      {"LampCurrent_mA", p.current}})
            ASSERT_EQ(sim.command(at(a) + "set " + name + " " + std::to_string(value)), "ok");
        ASSERT_EQ(sim.command(at(a) + "version 2." + std::to_string(a)), "ok");
    }
    OverviewWindow *overview = openAndWait();
    // With 10000 rated hours, the pinned hours put ballast 8 at 80 %, 9 at 90 %, 10 at 100 % and
    // 11 at 110 %, so both colour thresholds and the filter are tested right at their edges.
    overview->setRatedLampHours(10000);
    const OverviewModel &model = overview->model();
    // Named as the engineer does in the table.
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.ballasts()[static_cast<std::size_t>(r)].snapshot.slave == 3)
            const_cast<OverviewModel &>(model).setData(model.index(r, OverviewModel::Name),
                                                       QStringLiteral("  Реактор 1,\tлампа 3 "),
                                                       Qt::EditRole);
    // Spaces at the ends are dropped and the comma's tab becomes a single space. Reading through a
    // freshly made BallastNames for the same line shows that the name was stored, not just kept in
    // the model.
    EXPECT_EQ(BallastNames(overview->line()).name(3), QStringLiteral("Реактор 1, лампа 3"));
    EXPECT_EQ(LampLife::ratedHours(overview->line()), 10000);
    // Whatever came in before the pins took is read again.
    const auto reads = model.ballastAt(11)->goodReads;
    // Two further answers are awaited because the first may belong to a read that was already
    // under way when the count was taken.
    ASSERT_TRUE(pumpUntil([&] { return model.ballastAt(11)->goodReads >= reads + 2; },
                          std::chrono::seconds(10)));

    for (int a : Others) {
        SCOPED_TRACE(a);
        const Pinned p = pinnedFor(a);
        // ballastAt points into the same array that ballasts() returns, so the difference from its
        // start is the row number.
        const int r = static_cast<int>(model.ballastAt(a) - model.ballasts().data());
        auto cell = [&](int column, int role = Qt::DisplayRole) {
            return model.index(r, column).data(role);
        };
        const auto look =
            DisplayFormat::systemStateLook(DisplayFormat::LinkCondition::LinkGood, p.state);
        // The look is dereferenced below, so a state code without one has to stop the test here.
        ASSERT_TRUE(look);
        // The minutes count too: ballast 9 has 9000 h 9 min, so its share is 9000.15 / 10000 =
        // 0.900015, just over the amber limit, and ballast 10 is likewise just over 1.
        const double share = (p.hours + p.minutes / 60.0) / 10000;
        EXPECT_EQ(cell(OverviewModel::Address).toInt(), a);
        EXPECT_EQ(cell(OverviewModel::Name).toString(),
                  a == 3 ? QStringLiteral("Реактор 1, лампа 3") : QString());
        EXPECT_EQ(cell(OverviewModel::Type).toString(), QStringLiteral("VEXO-%1").arg(a));
        EXPECT_EQ(cell(OverviewModel::Firmware).toString(), QStringLiteral("2.%1").arg(a));
        EXPECT_EQ(cell(OverviewModel::State).toString(), look->text);
        EXPECT_EQ(cell(OverviewModel::MainsVoltage).toString(), QString::number(p.voltage));
        EXPECT_EQ(cell(OverviewModel::Power).toString(), QString::number(p.power));
        EXPECT_EQ(cell(OverviewModel::LampCurrent).toString(),
                  DisplayFormat::amperesText(static_cast<std::uint16_t>(p.current), QLocale()));
        EXPECT_EQ(cell(OverviewModel::Temperature).toString(), QString::number(p.temperature));
        EXPECT_EQ(cell(OverviewModel::LampHours).toString(),
                  DisplayFormat::timeText(static_cast<std::uint16_t>(p.hours),
                                          static_cast<std::uint16_t>(p.minutes)));
        // The percentage is cut, not rounded: 90.0015 shows as "90 %".
        EXPECT_EQ(cell(OverviewModel::LampShare).toString(),
                  QStringLiteral("%1 %").arg(static_cast<int>(share * 100)));
        EXPECT_EQ(cell(OverviewModel::Flags).toString(), flagText(p.flags));
        EXPECT_EQ(cell(OverviewModel::CapturedFlags).toString(), flagText(p.captured));
        EXPECT_FALSE(cell(OverviewModel::LastGood).toString().isEmpty());
        // Ballast 4 is a problem by both words and ballast 6 by the captured one alone; the others
        // must not be marked.
        EXPECT_EQ(cell(OverviewModel::Address, OverviewModel::ProblemRole).toBool(),
                  p.flags != 0 || p.captured != 0);
        // Amber from 90 % of the rated life (ballast 9), orange past it (10, 11).
        const QVariant hoursColour = cell(OverviewModel::LampHours, Qt::BackgroundRole);
        const QVariant addressColour = cell(OverviewModel::Address, Qt::BackgroundRole);
        // Ballast 9 is the only one pinned between 90 and 100 %, so its cell serves as the sample
        // of the first warning colour.
        const QVariant nearColour =
            model
                .index(static_cast<int>(model.ballastAt(9) - model.ballasts().data()),
                       OverviewModel::LampHours)
                .data(Qt::BackgroundRole);
        // Below the limit the hours cell must have the same background as the rest of its row, for
        // which the address cell stands.
        if (share < 0.9) {
            EXPECT_EQ(hoursColour, addressColour);
        } else {
            EXPECT_NE(hoursColour, addressColour) << "the lamp's life stands out";
            // One comparison covers both sides: ballast 9 must match the sample colour, while 10
            // and 11 must differ from it.
            EXPECT_EQ(hoursColour == nearColour, share < 1.0) << "past it is another colour";
        }
    }
    EXPECT_EQ(overview->labelOf(3), QStringLiteral("3 «Реактор 1, лампа 3»"));
    // The form opened on it says whose it is in its title.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("UV VEXO Control"));
    // Emitting the signal stands in for the user's choice in the table. The form reconnects in its
    // own time, so the title is waited for. From here on the form is on ballast 3.
    emit overview->openBallast(3);
    EXPECT_TRUE(pumpUntil([&] {
        return window->windowTitle() == QStringLiteral("UV VEXO Control — 3 «Реактор 1, лампа 3»");
    })) << window->windowTitle().toStdString();

    // A ballast that falls silent: its row red within two rounds, and a screenshot with it.
    ASSERT_EQ(sim.command("@7 silent on"), "ok");
    // Ballast 7 stays silent to the end of the test, yet its row is still among the twelve counted
    // below.
    ASSERT_TRUE(pumpUntil([&] { return model.ballastAt(7)->lost; }, std::chrono::seconds(15)));
    // «Лампы к замене»: those at or past the share the engineer sets, and none without a rated
    // life to measure by.
    auto *lampsDue = overview->findChild<QCheckBox *>(QStringLiteral("overviewLampsDue"));
    auto *lampsFrom = overview->findChild<QSpinBox *>(QStringLiteral("overviewLampsDueFrom"));
    // Reads the addresses through the table's own model, since that is where the filter takes
    // effect. Sorting makes the result independent of the order on screen.
    const auto shownAddresses = [&] {
        std::vector<int> out;
        for (int r = 0; r < overview->table()->model()->rowCount(); ++r)
            out.push_back(
                overview->table()->model()->index(r, OverviewModel::Address).data().toInt());
        std::sort(out.begin(), out.end());
        return out;
    };
    lampsFrom->setValue(90);
    lampsDue->setChecked(true);
    EXPECT_EQ(shownAddresses(), (std::vector<int>{9, 10, 11}));
    // Ballast 9 at 90.0015 % drops out, while 10 stays because its share is a little over 100 %.
    lampsFrom->setValue(100);
    EXPECT_EQ(shownAddresses(), (std::vector<int>{10, 11}));
    // Without a rated life the box is disabled but keeps its tick, so entering the hours again
    // brings the filter back without another click, as the next lines check.
    overview->setRatedLampHours(0);
    EXPECT_FALSE(lampsDue->isEnabled());
    EXPECT_EQ(shownAddresses().size(), 12u) << "no filter without a rated life";
    overview->setRatedLampHours(10000);
    EXPECT_EQ(shownAddresses(), (std::vector<int>{10, 11}));
    lampsDue->setChecked(false);
    EXPECT_EQ(shownAddresses().size(), 12u);

    // Six lamps to a reactor: ballast 7 gives (7 - 1) / 6 + 1 = 2 and (7 - 1) % 6 + 1 = 1, so
    // reactor 2, lamp 1. Ballast 3 is skipped because it already has the name this formula would
    // give it.
    for (int a : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11})
        const_cast<OverviewModel &>(model).setData(
            model.index(static_cast<int>(model.ballastAt(a) - model.ballasts().data()),
                        OverviewModel::Name),
            QStringLiteral("Реактор %1, лампа %2").arg((a - 1) / 6 + 1).arg((a - 1) % 6 + 1),
            Qt::EditRole);
    // On a 1366 x 768 laptop's screen the columns fit the window's width; a flag list too long
    // for its column ends in "…" and its tooltip has it whole.
    ASSERT_EQ(sim.command(at(4) + "set ErrorsFlags 65535"), "ok");
    const int four = static_cast<int>(model.ballastAt(4) - model.ballasts().data());
    // All sixteen bits are set, so the cell is complete once it holds fifteen commas. Measuring
    // before that would use the short text.
    ASSERT_TRUE(pumpUntil([&] {
        return model.index(four, OverviewModel::Flags).data().toString().count(QLatin1Char(',')) ==
               15;
    }));
    overview->resize(1340, 440);
    overview->fitColumns();
    QHeaderView *header = overview->table()->horizontalHeader();
    // The last column is left out of the sum; what remains of the viewport must still hold a time
    // of eight characters.
    int widths = 0;
    for (int c = 0; c < OverviewModel::ColumnCount - 1; ++c)
        widths += header->sectionSize(c);
    EXPECT_LE(widths + QFontMetrics(overview->table()->font()).horizontalAdvance("00:00:00"),
              overview->table()->viewport()->width())
        << "the last answer's column has room for its time";
    // The model gives the full text for display as well; the shortening happens when the cell is
    // painted.
    EXPECT_EQ(model.index(four, OverviewModel::Flags).data(Qt::ToolTipRole).toString(),
              model.index(four, OverviewModel::Flags).data().toString());
    // The figures are never cut.
    QTableView *table = overview->table();
    // These columns are compared row by row with the width each cell asks for, so one long value
    // in any row is enough to fail.
    for (int c : {OverviewModel::Address, OverviewModel::State, OverviewModel::LampHours,
                  OverviewModel::LampShare, OverviewModel::Temperature})
        for (int r = 0; r < table->model()->rowCount(); ++r)
            EXPECT_GE(header->sectionSize(c),
                      table->sizeHintForIndex(table->model()->index(r, c)).width())
                << c << " " << r;
    // Puts the pinned word back, so the picture below shows ballast 4 as the rest of the test
    // describes it.
    ASSERT_EQ(sim.command(at(4) + "set ErrorsFlags " + std::to_string(pinnedFor(4).flags)), "ok");

    if (const QByteArray dir = qgetenv("VEXO_SCREENSHOT_DIR"); !dir.isEmpty()) {
        lampsFrom->setValue(90);
        // The columns are fitted again only after the long flag list has gone from the cell.
        ASSERT_TRUE(pumpUntil([&] {
            return model.index(four, OverviewModel::Flags).data().toString() ==
                   flagText(pinnedFor(4).flags);
        }));
        overview->fitColumns();
        // A condition that never holds turns the wait into a pause of 600 ms in which events are
        // still processed, so the window is repainted before it is grabbed.
        pumpUntil([] { return false; }, std::chrono::milliseconds(600));
        overview->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/overview.png"));
    }
}

// Runs one file through backup, restore, lamp reset and comparison, each step using what the one
// before it left. The write logs run from SetUp on, so the check near the end covers the backup,
// the restore and the reset together.
TEST_F(OverviewBatchTest, RestoreAndLampResetFromTheOverviewReachOnlyTheChosenBallasts)
{
    OverviewWindow *overview = openAndWait();
    const OverviewModel &model = overview->model();

    // Outside service mode the menu offers the restore and the reset disabled, saying why.
    std::unique_ptr<QMenu> menu(overview->contextMenu({2, 3}));
    int disabled = 0;
    for (QAction *action : menu->actions())
        disabled += !action->isSeparator() && !action->isEnabled() ? 1 : 0;
    // Two are off because two rows are chosen, the other two because of the service level.
    EXPECT_EQ(disabled, 4) << "open, name (two rows), restore, reset";
    // At this level no batch window is made at all, which the null result shows.
    EXPECT_EQ(overview->restore({2, 3}, {}), nullptr);

    // A file of ballast 1 with another nominal power.
    const std::string folder = sim.directory() + "/one";
    std::filesystem::create_directory(folder);
    // The name must be stored before the backup starts, because the file takes it from there.
    BallastNames(overview->line()).setName(1, QStringLiteral("Реактор 1, лампа 1"));
    BatchWindow *backup = overview->backUp({1}, QString::fromStdString(folder));
    ASSERT_TRUE(waitForEnd(backup));
    const BatchReport backedUp = backup->report();
    ASSERT_EQ(backedUp.ballasts.at(0).outcome, BallastResult::Outcome::Done);
    auto file = Backup::LoadSettingsFile(backedUp.ballasts[0].path).file;
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, "Реактор 1, лампа 1")
        << "the file names the ballast as the engineer does";
    // The setting is found by the cell it belongs to rather than by a fixed position, so the test
    // does not depend on the order of the settings table.
    for (const Backup::StoredSetting &s : Backup::Settings())
        if (s.cell == &NominalLampPower_Wt)
            file->values[Backup::SettingIndex(s)] = 280;
    backup->close();

    // Ballast 3 is of the file's type; ballast 4 of another, and left alone.
    ASSERT_EQ(sim.command("@2 name VEXO-1"), "ok");
    ASSERT_EQ(sim.command("@3 name VEXO-1"), "ok");
    formAt(ServiceLevel::Service);
    const auto readsOfNine = model.ballastAt(9)->goodReads;
    BatchWindow *restore = overview->restore({2, 3, 4}, *file);
    ASSERT_NE(restore, nullptr);
    ASSERT_TRUE(waitForEnd(restore));
    EXPECT_TRUE(pumpUntil([&] { return model.ballastAt(9)->goodReads > readsOfNine; }))
        << "the overview goes on reading";
    EXPECT_EQ(restore->report().count(BallastResult::Outcome::Done), 2u);
    // Results stand in the order the addresses were given, so index 2 is ballast 4.
    EXPECT_EQ(restore->report().ballasts.at(2).outcome, BallastResult::Outcome::OtherType);
    EXPECT_TRUE(restore->results()->topLevelItem(0)->text(2).startsWith(
        QStringLiteral("Записано и сохранено")))
        << restore->results()->topLevelItem(0)->text(2).toStdString();
    // The login register back at 0 shows that the batch logs out of each ballast it has written
    // to.
    for (int a : {2, 3}) {
        EXPECT_EQ(get(a, "NominalLampPower_Wt"), 280);
        EXPECT_EQ(get(a, "InputServiceLogin"), 0);
    }

    // The reset asks first with every address and its hours; then the two lamps start anew.
    formAt(ServiceLevel::SuperService);
    const QString question = overview->lampResetQuestion({2, 3});
    // The simulated plant starts lamp hours at address times 2711, so the question must name 5422
    // for ballast 2 and 8133 for ballast 3.
    EXPECT_TRUE(question.contains(QStringLiteral("2: %1 ч").arg(2 * 2711)))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("3: %1 ч").arg(3 * 2711)))
        << question.toStdString();
    BatchWindow *reset = overview->resetLampTime({2, 3});
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(waitForEnd(reset));
    EXPECT_EQ(reset->report().count(BallastResult::Outcome::Done), 2u);
    EXPECT_EQ(get(2, "LampResource_Hours"), 0);
    EXPECT_EQ(get(3, "LampResource_Hours"), 0);
    // 4 * 2711 = 10844 is under 12000, so the remainder leaves it as it is. Ballast 4 keeps its
    // hours because it was not in the reset.
    EXPECT_EQ(get(4, "LampResource_Hours"), 4 * 2711 % 12000);

    for (int a : Others) {
        const auto writes = writesOf(a);
        // Ballasts 1 and 4 are covered too: a backup just reads, and a type mismatch must be found
        // before the first write.
        if (a != 2 && a != 3) {
            EXPECT_TRUE(writes.empty()) << "ballast " << a << " was not chosen";
        }
        // Restored ballasts must keep their own line registers, or several could end up with the
        // address stored in one file.
        for (const auto &[reg, value] : writes)
            EXPECT_FALSE(reg >= 40020 && reg <= 40023) << "line setting written to " << a;
    }
    formAt(ServiceLevel::Normal);

    // Who differs from the file now, and in what: 1 in its power, 4 is of another type.
    const_cast<OverviewModel &>(model).setData(
        model.index(static_cast<int>(model.ballastAt(1) - model.ballasts().data()),
                    OverviewModel::Name),
        QStringLiteral("Реактор 1, лампа 1"), Qt::EditRole);
    // Ballast 1 still has its original power, which also shows that editing the loaded file
    // changed nothing in the ballast. Ballasts 2 and 3 were restored from this file, so for them
    // Done means that no setting differs.
    BatchWindow *compare = overview->compareWith({1, 2, 3, 4}, *file);
    ASSERT_TRUE(waitForEnd(compare));
    const BatchReport compared = compare->report();
    EXPECT_EQ(compared.ballasts[0].outcome, BallastResult::Outcome::Differs);
    ASSERT_EQ(compared.ballasts[0].differences.size(), 1u);
    EXPECT_EQ(compared.ballasts[0].differences[0].setting->cell, &NominalLampPower_Wt);
    EXPECT_EQ(compared.ballasts[1].outcome, BallastResult::Outcome::Done);
    EXPECT_EQ(compared.ballasts[2].outcome, BallastResult::Outcome::Done);
    EXPECT_EQ(compared.ballasts[3].outcome, BallastResult::Outcome::OtherType);
    EXPECT_EQ(compare->results()->topLevelItem(0)->text(0),
              QStringLiteral("1 «Реактор 1, лампа 1»"));
    if (const QByteArray dir = qgetenv("VEXO_SCREENSHOT_DIR"); !dir.isEmpty()) {
        compare->resize(1000, 220);
        pumpUntil([] { return false; }, std::chrono::milliseconds(300));
        compare->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/batch-compare.png"));
    }
}

// Silences a ballast in the middle of the list, so that one run shows all the outcomes: finished
// before the cancel, caught by it, and not reached.
TEST_F(OverviewBatchTest, ABackupCancelledOnASilentBallastLeavesTheRestAndSaysSo)
{
    OverviewWindow *overview = openAndWait();
    ASSERT_EQ(sim.command("@5 silent on"), "ok");
    const std::string folder = sim.directory() + "/all";
    std::filesystem::create_directory(folder);
    BatchWindow *batch =
        overview->backUp({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, QString::fromStdString(folder));
    // Row 4 is ballast 5. Waiting for its running text places the cancel while the job is held up
    // there, with ballasts 1 to 4 already finished.
    ASSERT_TRUE(pumpUntil(
        [&] {
            batch->refresh();
            return batch->results()->topLevelItem(4)->text(2) == QStringLiteral("Выполняется…");
        },
        std::chrono::seconds(30)));
    batch->cancel();
    ASSERT_TRUE(waitForEnd(batch));
    const BatchReport report = batch->report();
    EXPECT_TRUE(report.cancelled);
    for (const BallastResult &r : report.ballasts) {
        SCOPED_TRACE(r.address);
        if (r.address < 5) {
            EXPECT_EQ(r.outcome, BallastResult::Outcome::Done);
        } else if (r.address == 5) {
            // Both are accepted because the timing decides: the attempts on the silent ballast may
            // run out by themselves, or the cancel may end them first.
            EXPECT_TRUE(r.outcome == BallastResult::Outcome::Failed ||
                        r.outcome == BallastResult::Outcome::Stopped);
        } else {
            EXPECT_EQ(r.outcome, BallastResult::Outcome::NotAttempted);
        }
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder))
        ++files;
    // One file each for ballasts 1 to 4; the interrupted one must not leave even a partial file
    // behind.
    EXPECT_EQ(files, 4u);
    EXPECT_EQ(batch->results()->topLevelItem(10)->text(2),
              QStringLiteral("Не выполнено: работа отменена"));

    if (const QByteArray dir = qgetenv("VEXO_SCREENSHOT_DIR"); !dir.isEmpty()) {
        batch->resize(1000, 360);
        pumpUntil([] { return false; }, std::chrono::milliseconds(300));
        batch->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/batch-result.png"));
    }
}

// How the form's save ended, and what its status line said then: the form's own observer, added
// before this one, has shown its verdict by then.
struct FormSaveEnd : SessionObserver
{
    // The form is kept by reference and must outlive this object.
    explicit FormSaveEnd(MyForm &form)
        : form(form)
    {
        form.session().addObserver(this);
    }
    // Leaving the scope ends the observation, so the session does not call an object that is gone.
    ~FormSaveEnd() override { form.session().removeObserver(this); }
    void saveFinished(const SaveOutcome &outcome) override
    {
        ends.push_back(outcome);
        // The label is copied inside the callback because later events may put another text there.
        status = form.findChild<QLabel *>(QStringLiteral("labelSoftState"))->text();
    }
    MyForm &form;
    std::vector<SaveOutcome> ends;
    QString status;
};

// The form's save and the overview's batch restore run the one save sequence and, where the
// ballast's line registers name the line in use, end alike: saved, nothing to follow. Where they
// name another (an edit nobody saved), the batch sends no save code: the ballast would leave the
// line the others share, or take another's address. It says so, and the ballast stays on the line.
TEST_F(OverviewBatchTest, ARestoresSaveEndsAsTheFormsAndNeverTakesABallastOffTheSharedLine)
{
    OverviewWindow *overview = openAndWait();
    const OverviewModel &model = overview->model();
    // The ballasts save at once: the test compares how the saves end, not how long they take.
    ASSERT_EQ(sim.command("speed 1000"), "ok");
    formAt(ServiceLevel::Service);
    auto *saveButton = control<QWidget>("buttonSaveSetting");
    // The button follows the service level only after the form's next refresh, and a click on a
    // disabled button would do nothing.
    ASSERT_TRUE(pumpUntil([&] { return saveButton->isEnabled(); }));
    SaveOutcome form;
    QString formStatus;
    {
        // The outcome and the text are copied out of this block, so the observer is already
        // removed when the batch work begins.
        FormSaveEnd end(*window);
        QTest::mouseClick(saveButton, Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return !end.ends.empty(); }, std::chrono::seconds(20)));
        form = end.ends.front();
        formStatus = end.status;
    }
    EXPECT_EQ(form.end, SaveOutcome::End::Saved);
    EXPECT_EQ(formStatus, QStringLiteral("Настройки сохранены успешно"));

    const std::string folder = sim.directory() + "/lines";
    std::filesystem::create_directory(folder);
    BatchWindow *backup = overview->backUp({1}, QString::fromStdString(folder));
    ASSERT_TRUE(waitForEnd(backup));
    auto file = Backup::LoadSettingsFile(backup->report().ballasts.at(0).path).file;
    ASSERT_TRUE(file);
    backup->close();
    for (const Backup::StoredSetting &s : Backup::Settings())
        if (s.cell == &NominalLampPower_Wt)
            file->values[Backup::SettingIndex(s)] = 280;
    // All three take the file's type, so a refusal can come only from the line registers and not
    // from the type check.
    for (int a : {2, 3, 5})
        ASSERT_EQ(sim.command(at(a) + "name VEXO-1"), "ok");
    // These commands change the registers alone: both ballasts go on answering at their old
    // address and speed, which is why the restore can still reach them.
    ASSERT_EQ(sim.command("@3 set DeviceModbusBaudRate 5"), "ok"); // 19200
    ASSERT_EQ(sim.command("@5 set DeviceModbusAddress 6"), "ok");  // another's

    BatchWindow *restore = overview->restore({2, 3, 5}, *file);
    ASSERT_NE(restore, nullptr);
    ASSERT_TRUE(waitForEnd(restore));
    const BatchReport report = restore->report();

    const BallastResult &same = report.ballasts.at(0);
    // The save result is present only if the job got that far, so this is checked before it is
    // dereferenced.
    ASSERT_TRUE(same.save);
    EXPECT_EQ(same.save->end, form.end);
    EXPECT_EQ(same.save->state, form.state);
    EXPECT_EQ(same.save->refusal, form.refusal);
    EXPECT_EQ(same.save->lineKnown, form.lineKnown);
    EXPECT_FALSE(same.save->lineChanged);
    EXPECT_FALSE(same.save->followed);
    EXPECT_EQ(same.save->lineChanged, form.lineChanged);
    EXPECT_EQ(same.save->followed, form.followed);
    EXPECT_EQ(same.outcome, BallastResult::Outcome::Done);
    EXPECT_TRUE(same.saved);
    EXPECT_TRUE(restore->results()->topLevelItem(0)->text(2).startsWith(
        QStringLiteral("Записано и сохранено")))
        << restore->results()->topLevelItem(0)->text(2).toStdString();

    // Rows 1 and 2 are ballasts 3 and 5. The refusal comes at the save step, after the settings
    // are written, so the outcome is Failed although the new power is already in the ballast.
    for (int row : {1, 2}) {
        const BallastResult &moved = report.ballasts.at(static_cast<std::size_t>(row));
        SCOPED_TRACE(moved.address);
        ASSERT_TRUE(moved.save);
        EXPECT_EQ(moved.save->end, SaveOutcome::End::WouldLeaveLine);
        EXPECT_EQ(moved.save->refusal, SaveOutcome::Refusal::SharedLine);
        EXPECT_TRUE(moved.save->lineChanged);
        EXPECT_FALSE(moved.save->followed);
        EXPECT_FALSE(moved.saved);
        EXPECT_EQ(moved.outcome, BallastResult::Outcome::Failed);
        EXPECT_EQ(moved.step, BallastResult::Step::Save);
        EXPECT_EQ(restore->results()->topLevelItem(row)->text(2),
                  QStringLiteral("Записано, но не сохранено: настройки связи в аппарате не "
                                 "совпадают с линией, сохранение увело бы его с общей линии"));
        EXPECT_EQ(get(moved.address, "NominalLampPower_Wt"), 280) << "written all the same";
        EXPECT_EQ(get(moved.address, "InputServiceLogin"), 0) << "its login given back";
        // The check looks at the register and not at the value, so any command sent through it
        // would fail the test.
        for (const auto &[reg, value] : writesOf(moved.address))
            EXPECT_NE(reg, CommandSaveSetting.GetAddress()) << "no save code";
    }
    // Everyone is where they were: the form's connection, and every ballast in the overview.
    EXPECT_EQ(window->session().endpoint().address, 100);
    EXPECT_EQ(window->session().endpoint().baud, 9600);
    // The counts are taken after the restore has ended, so the reads awaited below are new ones
    // made at the old addresses.
    const auto readsOfThree = model.ballastAt(3)->goodReads;
    const auto readsOfFive = model.ballastAt(5)->goodReads;
    EXPECT_TRUE(pumpUntil(
        [&] {
            return model.ballastAt(3)->goodReads > readsOfThree &&
                   model.ballastAt(5)->goodReads > readsOfFive;
        },
        std::chrono::seconds(30)))
        << "the overview goes on reading them at their places";
    formAt(ServiceLevel::Normal);
}

// Closed while its job waits on a silent ballast, a batch window goes out of sight at once; the
// job stops after that ballast, touches no other, and the window is gone once it has stopped.
TEST_F(OverviewBatchTest, ABatchClosedMidwayStopsAfterItsBallastAndThenGoes)
{
    OverviewWindow *overview = openAndWait();
    ASSERT_EQ(sim.command("@5 silent on"), "ok");
    const std::string folder = sim.directory() + "/closed";
    std::filesystem::create_directory(folder);
    // The window deletes itself, and a QPointer turns null when that happens, which is how the
    // test can see it.
    QPointer<BatchWindow> batch = overview->backUp({5, 6, 7}, QString::fromStdString(folder));
    ASSERT_TRUE(pumpUntil(
        [&] {
            batch->refresh();
            return batch->results()->topLevelItem(0)->text(2) == QStringLiteral("Выполняется…");
        },
        std::chrono::seconds(30)));
    batch->close();
    // The job may have stopped by now and taken the window with it, so visibility is checked only
    // while the window exists.
    if (batch) {
        EXPECT_FALSE(batch->isVisible());
    }
    EXPECT_TRUE(pumpUntil([&] { return batch.isNull(); }, std::chrono::seconds(30)));
    // The silent ballast gave nothing to save, and ballasts 6 and 7 would have answered, so a file
    // here would mean that the job had gone on.
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no ballast after the closed one";
}

} // namespace

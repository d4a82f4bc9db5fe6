// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// «Все аппараты на линии» in the real window against a simulated plant: the sweep fills the
// table, each row shows its own ballast's figures, a ballast that falls silent turns its row red
// while the others stay live, the filter keeps the rows with problems, and Enter opens a ballast
// in the form, which follows its address while the overview goes on.
#include "tests/ui/support/WindowWithSim.h"
#include "ui/tools/BallastNames.h"
#include "ui/tools/OverviewModel.h"
#include "ui/tools/OverviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <numeric>

#include <gtest/gtest.h>

using namespace Project2;
using namespace Project2::Test;

namespace {

// The plant's eleven ballasts at 1-11 and the form's at its factory address 100.
class OverviewTest : public WindowWithSim
{
protected:
    OverviewTest()
        : WindowWithSim({"--plant", "--address", "1-11,100"})
    {}

    void SetUp() override
    {
        WindowWithSim::SetUp();
        for (int a : Addresses) {
            const std::string at = "@" + std::to_string(a) + " ";
            ASSERT_EQ(sim.command(at + "set 30001 " + std::to_string(200 + a % 50)), "ok");
            ASSERT_EQ(sim.command(at + "name VEXO-" + std::to_string(a)), "ok");
        }
    }

    const PolledBallast *row(const OverviewModel &model, int address) const
    {
        for (const PolledBallast &b : model.ballasts())
            if (b.snapshot.slave == address)
                return &b;
        return nullptr;
    }

    OverviewWindow *openAndWait()
    {
        connectToSim();
        OverviewWindow *overview = window->openOverview();
        const OverviewModel &model = overview->model();
        EXPECT_TRUE(pumpUntil(
            [&] {
                if (model.rowCount() != 12)
                    return false;
                for (const PolledBallast &b : model.ballasts())
                    if (!b.lastGood)
                        return false;
                return true;
            },
            std::chrono::seconds(60)));
        return overview;
    }

    // The table's row of `address` as it is sorted now.
    static int shownRow(QTableView *table, int address)
    {
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->index(r, OverviewModel::Address).data().toInt() == address)
                return r;
        return -1;
    }

    // Waits until at least one ballast has been read again and the window has shown it.
    static bool nextTurnShown(OverviewWindow *overview)
    {
        auto reads = [&] {
            std::uint64_t sum = 0;
            for (const PolledBallast &b : overview->model().ballasts())
                sum += b.goodReads;
            return sum;
        };
        const std::uint64_t before = reads();
        return pumpUntil([&] {
            overview->refresh();
            return reads() > before;
        });
    }

    static constexpr int Addresses[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100};
};

TEST_F(OverviewTest, ShowsEveryBallastAndARedRowForOneThatFallsSilentWhileTheOthersGoOn)
{
    connectToSim();
    OverviewWindow *overview = window->openOverview();
    ASSERT_NE(overview, nullptr);
    const OverviewModel &model = overview->model();
    ASSERT_TRUE(pumpUntil(
        [&] {
            if (model.rowCount() != 12)
                return false;
            for (const PolledBallast &b : model.ballasts())
                if (!b.lastGood)
                    return false;
            return true;
        },
        std::chrono::seconds(60)));

    for (int a : Addresses) {
        SCOPED_TRACE(a);
        const PolledBallast *b = row(model, a);
        ASSERT_NE(b, nullptr);
        const int r = static_cast<int>(b - model.ballasts().data());
        auto cell = [&](int column) { return model.index(r, column).data().toString(); };
        EXPECT_EQ(cell(OverviewModel::Address), QString::number(a));
        EXPECT_EQ(cell(OverviewModel::Type), QStringLiteral("VEXO-%1").arg(a));
        EXPECT_EQ(cell(OverviewModel::MainsVoltage), QString::number(200 + a % 50));
        if (a != 100) {
            const int hours = a * 2711 % 12000;
            EXPECT_TRUE(cell(OverviewModel::LampHours).startsWith(QStringLiteral("%1ч").arg(hours)))
                << cell(OverviewModel::LampHours).toStdString();
        }
        EXPECT_FALSE(cell(OverviewModel::State).isEmpty());
    }

    ASSERT_EQ(sim.command("@7 silent on"), "ok");
    const auto goodBefore = row(model, 8)->goodReads;
    ASSERT_TRUE(pumpUntil([&] { return row(model, 7)->lost; }, std::chrono::seconds(15)));
    const int seven = static_cast<int>(row(model, 7) - model.ballasts().data());
    EXPECT_TRUE(model.index(seven, OverviewModel::Address).data(Qt::BackgroundRole).isValid())
        << "its row is red";
    EXPECT_TRUE(pumpUntil([&] { return row(model, 8)->goodReads >= goodBefore + 2; }))
        << "the others keep their pace";

    // Only the rows with problems: the silent one among them, none without a problem.
    overview->findChild<QCheckBox *>(QStringLiteral("overviewProblemsOnly"))->setChecked(true);
    QAbstractItemModel *shown = overview->table()->model();
    bool sevenShown = false;
    for (int r = 0; r < shown->rowCount(); ++r) {
        EXPECT_TRUE(shown->index(r, 0).data(OverviewModel::ProblemRole).toBool());
        sevenShown = sevenShown || shown->index(r, 0).data().toInt() == 7;
    }
    EXPECT_TRUE(sevenShown);
    EXPECT_LT(shown->rowCount(), 12);
    overview->findChild<QCheckBox *>(QStringLiteral("overviewProblemsOnly"))->setChecked(false);
}

TEST_F(OverviewTest, EnterOpensTheBallastInTheFormWhichFollowsItsAddress)
{
    connectToSim();
    OverviewWindow *overview = window->openOverview();
    const OverviewModel &model = overview->model();
    ASSERT_TRUE(pumpUntil([&] { return row(model, 5) && row(model, 5)->lastGood; },
                          std::chrono::seconds(60)));
    QTableView *table = overview->table();
    for (int r = 0; r < table->model()->rowCount(); ++r)
        if (table->model()->index(r, 0).data().toInt() == 5) {
            table->setCurrentIndex(table->model()->index(r, 0));
            table->model()->setData(table->model()->index(r, OverviewModel::Name),
                                    QStringLiteral("Реактор 1, лампа 5"), Qt::EditRole);
        }
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Return);

    EXPECT_EQ(window->session().endpoint().address, 5);
    EXPECT_EQ(qRound(window->findChild<QDoubleSpinBox *>("numericUpDownMbAdr")->value()), 5);
    EXPECT_TRUE(pumpUntil([&] { return window->VexoModbus.sDeviceName() == "VEXO-5"; },
                          std::chrono::seconds(10)));
    // The form's recording of that ballast carries the name it was given in the overview.
    EXPECT_TRUE(pumpUntil([&] {
        return window->recorder.read([](const auto &, const auto &, const auto &sessions) {
            return !sessions.empty() && sessions.back().info.address == 5 &&
                   sessions.back().info.name == "Реактор 1, лампа 5";
        });
    }));
    const auto reads = row(model, 9)->goodReads;
    EXPECT_TRUE(pumpUntil([&] { return row(model, 9)->goodReads > reads; }))
        << "the overview stays live";
}

// The form closes its line and opens another: the overview sweeps that one by itself, and shows
// only its ballasts.
TEST_F(OverviewTest, SweepsAgainWhenTheFormGoesToAnotherLine)
{
    SimProcess other({"--address", "20-21,100", "--no-jitter"});
    connectToSim();
    OverviewWindow *overview = window->openOverview();
    const OverviewModel &model = overview->model();
    ASSERT_TRUE(pumpUntil([&] { return row(model, 5) && row(model, 5)->lastGood; },
                          std::chrono::seconds(60)));

    clickConnect(); // disconnect
    ASSERT_TRUE(pumpUntil([&] { return !window->VexoModbus.Connected(); }));
    typePort(QString::fromStdString(other.path()));
    clickConnect();
    ASSERT_TRUE(pumpUntil([&] { return window->VexoModbus.Connected(); }));
    ASSERT_TRUE(pumpUntil(
        [&] {
            std::vector<int> shown;
            for (const PolledBallast &b : model.ballasts()) {
                if (!b.lastGood)
                    return false;
                shown.push_back(b.snapshot.slave);
            }
            return shown == std::vector<int>{20, 21, 100};
        },
        std::chrono::seconds(120)))
        << model.rowCount() << " rows";
    EXPECT_EQ(overview->line(), other.path());
}

// The name editor stays open with what is typed in it while the rows are read again and move
// (sorted by the last answer, every turn moves one), until Enter keeps it or Esc drops it.
TEST_F(OverviewTest, ANameBeingTypedSurvivesTheRefreshesAndTheRowsMovingUntilEnterOrEsc)
{
    OverviewWindow *overview = openAndWait();
    QTableView *table = overview->table();
    table->sortByColumn(OverviewModel::LastGood, Qt::DescendingOrder);
    const auto typeBetweenTurns = [&](const QString &text) {
        for (const QChar c : text) {
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr) << "the editor is still open";
            // Each letter as a key of its own (QTest's own keys are ASCII only).
            if (c.unicode() < 0x80)
                QTest::keyClick(editor, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_A, QString(c), Qt::NoModifier);
            ASSERT_TRUE(nextTurnShown(overview));
        }
    };

    const QString typed = QStringLiteral("Реактор 1 лампа 5");
    table->setFocus();
    table->setCurrentIndex(table->model()->index(shownRow(table, 5), OverviewModel::Name));
    QTest::keyClick(table, Qt::Key_F2);
    typeBetweenTurns(typed);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits what the editor holds from its event queue.
    EXPECT_TRUE(pumpUntil([&] { return overview->model().name(5) == typed; }))
        << overview->model().name(5).toStdString();
    EXPECT_EQ(BallastNames(overview->line()).name(5), typed);

    // «Дать название…» opens the same editor; Esc leaves the name as it was.
    std::unique_ptr<QMenu> menu(overview->contextMenu({5}));
    QAction *name = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == QStringLiteral("Дать название…"))
            name = action;
    ASSERT_NE(name, nullptr);
    name->trigger();
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), typed);
    editor->selectAll();
    typeBetweenTurns(QStringLiteral("Насосная"));
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Насосная"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(pumpUntil([] { return !qobject_cast<QLineEdit *>(QApplication::focusWidget()); }));
    EXPECT_EQ(overview->model().name(5), typed);
    EXPECT_EQ(BallastNames(overview->line()).name(5), typed);
}

// The form closes its line: the rows keep their last values and times, greyed, and the window
// says the line is closed and how to open it; the search says why it cannot run. Opened again,
// the same ballasts are read on as before.
TEST_F(OverviewTest, AClosedLineShowsTheLastValuesGreyedAndSaysHowToOpenIt)
{
    OverviewWindow *overview = openAndWait();
    const OverviewModel &model = overview->model();
    auto *status = overview->findChild<QLabel *>(QStringLiteral("overviewStatus"));
    clickConnect(); // disconnect
    ASSERT_TRUE(pumpUntil([&] { return !window->VexoModbus.Connected(); }));
    EXPECT_TRUE(pumpUntil([&] { return status->text().contains(QStringLiteral("закрыта")); }))
        << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(QStringLiteral("«Подключить»")))
        << status->text().toStdString();
    std::vector<QString> lastAnswers;
    std::vector<QString> voltages;
    for (int r = 0; r < model.rowCount(); ++r) {
        lastAnswers.push_back(model.index(r, OverviewModel::LastGood).data().toString());
        voltages.push_back(model.index(r, OverviewModel::MainsVoltage).data().toString());
    }
    const auto anyShownDead = [&] {
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.index(r, OverviewModel::LastGood).data().toString() != lastAnswers[r] ||
                model.index(r, OverviewModel::Address).data(OverviewModel::ProblemRole).toBool())
                return true;
        return false;
    };
    EXPECT_FALSE(pumpUntil(anyShownDead, std::chrono::milliseconds(2500)))
        << "no row turns to a ballast that does not answer";
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    for (int r = 0; r < model.rowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_FALSE(lastAnswers[static_cast<std::size_t>(r)].isEmpty());
        EXPECT_FALSE(lastAnswers[static_cast<std::size_t>(r)].contains(QStringLiteral("нет")));
        EXPECT_EQ(model.index(r, OverviewModel::MainsVoltage).data().toString(),
                  voltages[static_cast<std::size_t>(r)]);
        EXPECT_FALSE(model.index(r, OverviewModel::Address).data(Qt::BackgroundRole).isValid());
        EXPECT_EQ(model.index(r, OverviewModel::MainsVoltage)
                      .data(Qt::ForegroundRole)
                      .value<QBrush>()
                      .color(),
                  grey);
    }
    EXPECT_EQ(model.rowCount(), 12);

    overview->findChild<QPushButton *>(QStringLiteral("overviewSweepButton"))->click();
    overview->refresh();
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Поиск невозможен")))
        << status->text().toStdString();
    EXPECT_EQ(model.rowCount(), 12) << "the rows stay";

    clickConnect();
    ASSERT_TRUE(pumpUntil([&] { return window->VexoModbus.Connected(); }));
    std::vector<std::uint64_t> reads;
    for (const PolledBallast &b : model.ballasts())
        reads.push_back(b.goodReads);
    EXPECT_TRUE(pumpUntil(
        [&] {
            for (std::size_t i = 0; i < reads.size(); ++i)
                if (model.ballasts()[i].goodReads <= reads[i] || model.ballasts()[i].lost)
                    return false;
            return true;
        },
        std::chrono::seconds(20)))
        << "read on where it stopped";
    EXPECT_FALSE(model.index(0, OverviewModel::MainsVoltage).data(Qt::ForegroundRole).isValid());
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Аппаратов на линии: 12")))
        << status->text().toStdString();
}

} // namespace

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// «Найти аппарат…» in the real window against vexo-sim --strict-line at settings and an address
// the connection panel does not show: found, listed, and connected to with one button.
#include "tests/ui/support/WindowWithSim.h"
#include "ui/tools/FinderWindow.h"
#include "ui/tools/OverviewWindow.h"
#include "ui/widgets/ListComboBox.h"
#include "ui/widgets/UserSpinBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace Project2;
using namespace Project2::Test;

// Drives the device search through the main window against a simulator started at 19200 baud, two
// stop bits and address 100. The tests pick the simulator's port first, then follow a search to
// its result and a connection, interrupt a search that took the port over from an open link, or
// check that the menu actions show their windows. The search advances while the event loop is
// pumped, so the waits poll running() or a label.
class FinderWindowTest : public WindowWithSim
{
protected:
    FinderWindowTest()
        : WindowWithSim({"--strict-line", "--baud", "19200", "--stop-bits", "2", "--address", "100",
                         "--name", "UVB-800 X"})
    {}
};

TEST_F(FinderWindowTest, FindsTheBallastAndConnectsWithItsSettings)
{
    chooseSimPort();
    typeNumber(control("numericUpDownMbAdr"), 7); // the panel: 9600 8N1, address 7
    FinderWindow *finder = window->openFinder();
    ASSERT_NE(finder, nullptr);
    finder->findChild<QCheckBox *>("checkBoxFinderEveryAddress")->setChecked(false);
    finder->findChild<QPushButton *>("buttonFinderStartStop")->click();
    ASSERT_TRUE(pumpUntil([&] { return !finder->running(); }, std::chrono::seconds(30)));

    const auto *results = finder->findChild<QListWidget *>("listFinderResults");
    ASSERT_EQ(results->count(), 1);
    EXPECT_EQ(results->item(0)->text(),
              QStringLiteral("Найдено: 19200, 8N2, адрес 100, UVB-800 X"));
    EXPECT_TRUE(finder->findChild<QLabel *>("labelFinderAdvice")->text().isEmpty());

    auto *connectButton = finder->findChild<QPushButton *>("buttonFinderConnect");
    ASSERT_TRUE(connectButton->isEnabled());
    connectButton->click();
    EXPECT_FALSE(finder->isVisible()); // its work is done
    EXPECT_TRUE(window->VexoModbus.Connected());
    EXPECT_EQ(control<ListComboBox>("cmbCommSpeed")->currentText(), QStringLiteral("19200"));
    EXPECT_EQ(control<ListComboBox>("cmbCommStopBits")->currentIndex(), 1);
    EXPECT_EQ(control<ListComboBox>("cmbCommParity")->currentIndex(), 0);
    EXPECT_EQ(qRound(control<UserSpinBox>("numericUpDownMbAdr")->value()), 100);
    EXPECT_TRUE(pumpUntil(
        [&] { return text("labelSoftState") == QStringLiteral("Данные получены успешно"); },
        std::chrono::seconds(10)));
}

// Esc closes the finder like a dialog, and a search running then stops: a closed window must
// not keep the port.
TEST_F(FinderWindowTest, EscClosesTheFinderAndStopsItsSearch)
{
    chooseSimPort();
    FinderWindow *finder = window->openFinder();
    ASSERT_NE(finder, nullptr);
    finder->start();
    ASSERT_TRUE(finder->running());
    QTest::keyClick(finder->findChild<QListWidget *>("listFinderResults"), Qt::Key_Escape);
    EXPECT_FALSE(finder->isVisible());
    EXPECT_TRUE(pumpUntil([&] { return !finder->running(); }));
    clickConnect();
    EXPECT_TRUE(window->VexoModbus.Connected()); // the port is the window's again
}

TEST_F(FinderWindowTest, TheSearchClosesTheWindowsLinkAndCanBeCancelled)
{
    chooseSimPort();
    clickConnect(); // at 9600 8N1 the strict simulator hears nothing, but the port is open
    ASSERT_TRUE(window->VexoModbus.Connected());
    FinderWindow *finder = window->openFinder();
    ASSERT_NE(finder, nullptr);
    finder->start();
    EXPECT_FALSE(window->VexoModbus.Connected()); // the finder has the port to itself
    ASSERT_TRUE(pumpUntil([&] {
        return finder->findChild<QLabel *>("labelFinderTimeLeft")
            ->text()
            .contains(QStringLiteral("осталось не больше"));
    }));
    if (const QByteArray out = qgetenv("VEXO_SCREENSHOT_DIR"); !out.isEmpty()) {
        pumpUntil([] { return false; }, std::chrono::seconds(3));
        finder->grab().save(QDir(QString::fromLocal8Bit(out)).filePath("finder.png"));
    }
    finder->stop();
    ASSERT_TRUE(pumpUntil([&] { return !finder->running(); }));
    EXPECT_EQ(finder->findChild<QLabel *>("labelFinderTrying")->text(),
              QStringLiteral("Поиск прерван."));
}

TEST_F(FinderWindowTest, TheMenusOpenTheFinderAndTheLineView)
{
    chooseSimPort();
    window->findChild<QAction *>("actionFindDevice")->trigger();
    auto *finder = window->findChild<FinderWindow *>();
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->isVisible());
    window->findChild<QAction *>("actionLineView")->trigger();
    bool shown = false;
    for (QWidget *w : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        shown = shown || (w->windowTitle() == QStringLiteral("Обмен по линии") && w->isVisible());
    EXPECT_TRUE(shown);
}

// The ballast sits at the address the panel shows but at another rate: the entered address is
// asked at every rate before any sweep, and a rate the user knows keeps the search to it.
class FinderEnteredAddressTest : public WindowWithSim
{
protected:
    FinderEnteredAddressTest()
        : WindowWithSim({"--strict-line", "--baud", "38400", "--address", "23"})
    {}
};

TEST_F(FinderEnteredAddressTest, TheEnteredAddressAndAKnownRateAreTriedFirst)
{
    chooseSimPort();
    typeNumber(control("numericUpDownMbAdr"), 23);
    FinderWindow *finder = window->openFinder();
    ASSERT_NE(finder, nullptr);
    auto *rate = finder->findChild<QComboBox *>("comboBoxFinderRate");
    rate->setCurrentIndex(rate->findData(38400));
    finder->findChild<QSpinBox *>("spinBoxFinderFirstAddress")->setValue(20);
    finder->findChild<QSpinBox *>("spinBoxFinderLastAddress")->setValue(30);
    const ProbePlanner::Options options = finder->options();
    EXPECT_EQ(options.enteredAddress, 23);
    EXPECT_EQ(options.onlyRate, 38400);
    ProbePlanner planner(options);
    EXPECT_EQ(planner.remaining(), 4u * 10u + 4u); // 38400 only; 23 first, 20…30 without it

    finder->start();
    ASSERT_TRUE(pumpUntil([&] { return !finder->running(); }, std::chrono::seconds(30)));
    const auto *results = finder->findChild<QListWidget *>("listFinderResults");
    ASSERT_EQ(results->count(), 1);
    EXPECT_TRUE(
        results->item(0)->text().startsWith(QStringLiteral("Найдено: 38400, 8N1, адрес 23, ")))
        << results->item(0)->text().toStdString();
    EXPECT_TRUE(finder->findChild<QLabel *>("labelFinderTrying")
                    ->text()
                    .startsWith(QStringLiteral("Поиск окончен")));
    const auto *bar = finder->findChild<QProgressBar *>("progressFinder");
    EXPECT_EQ(bar->value(), bar->maximum());
}

// The commissioned line: its ballast moved to address 5; the form comes at the factory address
// and nothing answers there. The menu bar offers the finder and the overview, once per
// connection; the form itself says and shows what it always did.
class SilentStartTest : public WindowWithSim
{
protected:
    SilentStartTest()
        : WindowWithSim({"--address", "5"})
    {}
};

TEST_F(SilentStartTest, NothingAnsweringAfterAConnectOffersTheFinderAndTheOverviewOnce)
{
    auto *hint = window->findChild<QLabel *>(QStringLiteral("silentHint"));
    ASSERT_NE(hint, nullptr);
    const QSize size = window->size();
    chooseSimPort();
    ASSERT_EQ(qRound(control<UserSpinBox>("numericUpDownMbAdr")->value()), 100);
    clickConnect();
    ASSERT_TRUE(pumpUntil([&] { return window->VexoModbus.Connected(); }));
    const std::uint64_t passes = window->session().completedPasses();
    ASSERT_TRUE(pumpUntil([&] { return !hint->text().isEmpty(); }, std::chrono::seconds(20)));
    EXPECT_GE(window->session().completedPasses(), passes + 3) << "not before a few passes";
    const QString offer = shownText(*hint);
    EXPECT_TRUE(offer.startsWith(QStringLiteral("По адресу 100 никто не отвечает.")) &&
                offer.contains(QStringLiteral("Найти аппарат…")) &&
                offer.contains(QStringLiteral("Все аппараты на линии")))
        << offer.toStdString();
    // The form's status line has its own words for the silence.
    EXPECT_TRUE(text("labelSoftState").startsWith(QStringLiteral("Ошибка чтения")))
        << text("labelSoftState").toStdString();
    EXPECT_EQ(window->size(), size) << "the window keeps its geometry";
    if (const QByteArray dir = qgetenv("VEXO_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/silent-start.png"));

    // Offered once: taken up (the overview), it stays away for this connection.
    emit hint->linkActivated(QStringLiteral("overview"));
    auto *overview = window->findChild<OverviewWindow *>();
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->isVisible());
    EXPECT_FALSE(!hint->text().isEmpty());
    // The overview's sweep has the line between the failing pass's requests, so the form's
    // passes come further apart until it ends.
    const std::uint64_t later = window->session().completedPasses();
    ASSERT_TRUE(pumpUntil([&] { return window->session().completedPasses() >= later + 4; },
                          std::chrono::seconds(90)));
    EXPECT_FALSE(!hint->text().isEmpty());
    overview->close();

    // A new connection where the ballast answers: no offer.
    clickConnect(); // disconnect
    ASSERT_TRUE(pumpUntil([&] { return !window->VexoModbus.Connected(); }));
    typeNumber(control("numericUpDownMbAdr"), 5);
    clickConnect();
    ASSERT_TRUE(pumpUntil([&] { return window->VexoModbus.bConnectStatus.load(); }));
    const std::uint64_t answered = window->session().completedPasses();
    ASSERT_TRUE(pumpUntil([&] { return window->session().completedPasses() >= answered + 4; }));
    EXPECT_FALSE(!hint->text().isEmpty());

    // At the factory address again (a new connection to the same line): offered again, and it
    // goes when the line is closed.
    clickConnect();
    ASSERT_TRUE(pumpUntil([&] { return !window->VexoModbus.Connected(); }));
    typeNumber(control("numericUpDownMbAdr"), 100);
    clickConnect();
    ASSERT_TRUE(pumpUntil([&] { return !hint->text().isEmpty(); }, std::chrono::seconds(20)));
    emit hint->linkActivated(QStringLiteral("finder"));
    EXPECT_TRUE(window->findChild<FinderWindow *>()->isVisible());
    clickConnect();
    ASSERT_TRUE(pumpUntil([&] { return !window->VexoModbus.Connected(); }));
    EXPECT_FALSE(!hint->text().isEmpty());
}

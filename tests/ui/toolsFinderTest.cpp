// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// «Найти аппарат…» in the real window against vexo-sim --strict-line at settings and an address
// the connection panel does not show: found, listed, and connected to with one button.
#include "tests/ui/support/WindowWithSim.h"
#include "ui/tools/FinderWindow.h"
#include "ui/widgets/ListComboBox.h"
#include "ui/widgets/UserSpinBox.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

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
    // With this box cleared the search still has to reach address 100, although the panel shows 7.
    finder->findChild<QCheckBox *>("checkBoxFinderEveryAddress")->setChecked(false);
    finder->findChild<QPushButton *>("buttonFinderStartStop")->click();
    // The wait is for the end of the search, not for a first hit, so the row count checked next is
    // final.
    ASSERT_TRUE(pumpUntil([&] { return !finder->running(); }, std::chrono::seconds(30)));

    const auto *results = finder->findChild<QListWidget *>("listFinderResults");
    ASSERT_EQ(results->count(), 1);
    EXPECT_EQ(results->item(0)->text(),
              QStringLiteral("Найдено: 19200, 8N2, адрес 100, UVB-800 X"));
    EXPECT_TRUE(finder->findChild<QLabel *>("labelFinderAdvice")->text().isEmpty());

    auto *connectButton = finder->findChild<QPushButton *>("buttonFinderConnect");
    ASSERT_TRUE(connectButton->isEnabled());
    connectButton->click();
    EXPECT_TRUE(window->VexoModbus.Connected());
    // Connecting must carry the found settings back into the panel: for 8N2, stop bits at index 1
    // and parity at index 0.
    EXPECT_EQ(control<ListComboBox>("cmbCommSpeed")->currentText(), QStringLiteral("19200"));
    EXPECT_EQ(control<ListComboBox>("cmbCommStopBits")->currentIndex(), 1);
    EXPECT_EQ(control<ListComboBox>("cmbCommParity")->currentIndex(), 0);
    EXPECT_EQ(qRound(control<UserSpinBox>("numericUpDownMbAdr")->value()), 100);
    // Connected() tells only that the port is open, so the status text is awaited to see that data
    // arrive with these settings.
    EXPECT_TRUE(pumpUntil(
        [&] { return text("labelSoftState") == QStringLiteral("Данные получены успешно"); },
        std::chrono::seconds(10)));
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
    // The remaining-time text shows that the search is under way, so stop() interrupts real work.
    ASSERT_TRUE(pumpUntil([&] {
        return finder->findChild<QLabel *>("labelFinderTimeLeft")
            ->text()
            .contains(QStringLiteral("Осталось"));
    }));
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

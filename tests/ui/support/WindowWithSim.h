// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The real window, offscreen, with the simulator on a private pty offered in its port list.
//
//   class MyTest : public Project2::Test::WindowWithSim {};
//   TEST_F(MyTest, Something)
//   {
//       connectToSim();                                  // as the user: the connect button
//       ASSERT_TRUE(pumpUntil([&] { return text("labelSoftState") == "..."; }));
//       sim.command("state 5");
//   }
//
// Build the test with tests/ui/support/QtGTestMain.cpp as a source (it creates the
// QApplication) and link vexo_ui_test_support; register it with NEEDS_SIM.
#include "tests/support/SimProcess.h"
#include "tests/ui/support/ShortTiming.h"
#include "ui/MyForm.h"

#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Project2 {
class ListComboBox;
}

namespace Project2::Test {

// Waits for `condition` while the UI thread's event loop runs, so the window's timer, its queued
// refreshes and the lists' close notifications all happen meanwhile.
bool pumpUntil(const std::function<bool()> &condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The register cells are global and outlive each window: no pending write or hold left over from
// another test.
void clearCells();

// Opens `box`'s list as the user does (the list-open handler runs), selects item `index` (-1 for
// none) and closes it; returns once the list-closed handler has run.
void chooseInList(ListComboBox *box, int index);

// Types `value` into a number box and presses Enter, as the user does.
void typeNumber(QWidget *spinBox, int value);

// Answers the modal message boxes that appear while it lives: records what each one showed and
// presses its OK button, so a handler that shows one returns.
// A label's text as it appears on screen: a label that takes its text for markup shows the
// markup's text, not its tags.
QString shownText(const QLabel &label);

class MessageBoxCatcher
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QString detailedText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        // Each label's text as the user sees it: markup taken as markup when the label does.
        QStringList shownTexts;
    };

    MessageBoxCatcher();
    const std::vector<Seen> &seen() const { return mSeen; }

private:
    void look();

    QTimer mTimer;
    std::vector<Seen> mSeen;
};

class WindowWithSim : public testing::Test
{
protected:
    // With a network `line` the simulator listens on loopback and its address is the port.
    // The window runs at the short pace unless `timing` says otherwise.
    explicit WindowWithSim(std::vector<std::string> simArgs = {}, QStringList otherPorts = {},
                           SimLine line = SimLine::Pty, FormTiming timing = shortFormTiming());
    ~WindowWithSim() override;

    void SetUp() override;

    template <typename T = QWidget> T *control(const char *name) const
    {
        auto *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            ADD_FAILURE() << "no control " << name;
        return found;
    }
    QString text(const char *labelName) const { return control<QLabel>(labelName)->text(); }

    QString simPort() const { return QString::fromStdString(sim.path()); }
    // Chooses the simulator's port in the port list.
    void chooseSimPort();
    // Presses the connect button with the simulator's port chosen and waits until the link is
    // open and a first exchange pass has succeeded.
    void connectToSim();
    // Presses the connect button.
    void clickConnect();
    // Types `port` into the port box as the user does, and Enter.
    void typePort(const QString &port);

    SimProcess sim;
    std::unique_ptr<MyForm> window; // closed before the simulator goes

private:
    QStringList mOtherPorts;
    FormTiming mTiming;
};

} // namespace Project2::Test

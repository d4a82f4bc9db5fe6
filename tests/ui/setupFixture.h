// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The real window (offscreen) connected through its own connect button to the real simulator on
// a private pty: the ground of the online-control, service-mode and setup-editor tests.

#include "link/SaveSequence.h"
#include "session/SessionObserver.h"
#include "tests/support/SimProcess.h"
#include "tests/ui/support/ShortTiming.h"
#include "ui/MyForm.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace Project2::Test {

// Counts the refresh passes that the window's timer posts (each arrives as a queued call).
class RefreshCounter : public QObject
{
public:
    int passes = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class ControlWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs the Qt event loop until `condition` holds or `timeout` has passed.
    static bool pumpUntil(const std::function<bool()> &condition,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Waits until `count` more refresh passes have begun, so at least count - 1 ran whole.
    bool waitForRefreshes(int count);

    template <typename Control> Control *control(const char *name)
    {
        auto *found = form->findChild<Control *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    bool linkGood() const
    {
        return form->VexoModbus.Connected() && form->VexoModbus.bConnectStatus;
    }

    // The status line as a save ended, kept while the watch lives: the form's own observer,
    // added before this one, has shown the verdict by then, and the next pass puts its own news
    // there, within milliseconds at the tests' short pace.
    class SaveEndWatch : private SessionObserver
    {
    public:
        explicit SaveEndWatch(ControlWindowTest &test);
        ~SaveEndWatch() override;
        SaveEndWatch(const SaveEndWatch &) = delete;
        SaveEndWatch &operator=(const SaveEndWatch &) = delete;
        QString status;
        QColor colour;
        bool errorFlag = false; // the link's

    private:
        void saveFinished(const SaveOutcome &outcome) override;
        ControlWindowTest &mTest;
    };

    // The simulator's view.
    int simValue(int registerNumber);
    void simSet(int registerNumber, int value);
    // Accepted writes since the last call (or since the window connected), oldest first.
    std::vector<std::pair<int, int>> simWrites();
    // Write requests that reached the simulator at all, refused ones included.
    int simWriteRequests();
    // Waits until the simulator has accepted a write of `value` into `registerNumber`; the
    // writes seen on the way are kept in `seenWrites`.
    bool waitForWrite(int registerNumber, int value,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Enters a service level through the window: the password box, a click, the read-back.
    void enterServiceMode(const QString &password = {});
    // The line goes quiet (as with a cut cable) or comes back; waits until the window sees it.
    void cutLine();
    void restoreLine();
    void clickConnectButton();

    // The window's pace: the short one unless a test's constructor puts the defaults here.
    FormTiming timing = shortFormTiming();
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<MyForm> form;
    RefreshCounter refreshes;
    std::vector<std::pair<int, int>> seenWrites;
};

// Every cell back to Empty with no hold: the cells are global and outlive each test's window.
void forgetAllCells();

} // namespace Project2::Test

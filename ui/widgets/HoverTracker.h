// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace Project2 {

// Pointer hover and leave for any set of controls of one window, from one table.
//
// "Hover" runs once per entry, after the pointer has rested on the control for the hover time
// (a pointer that keeps moving restarts the wait); "leave" runs when the pointer goes. The
// pointer is on one control at a time: moving from a tracked group box onto a tracked control
// inside it leaves the group, and moving back enters the group again.
//
// One pointer move can leave several nested controls at once; the tracker settles on the new
// control only after the whole move has been delivered, so leaving a control straight out of
// its group does not pass through the group on the way.
class HoverTracker : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void()>;

    struct Binding
    {
        const char *control; // object name of the control in the window
        Action hover;
        Action leave;
    };

    // The usual desktop hover time.
    static constexpr std::chrono::milliseconds DefaultHoverTime{400};
    // A pointer that moves less than this (in each direction) still rests.
    static constexpr int RestTolerance = 4;

    explicit HoverTracker(std::chrono::milliseconds hoverTime = DefaultHoverTime,
                          QObject *parent = nullptr);

    void track(QWidget *control, Action hover, Action leave);
    // Tracks every control of the table found under `window`; returns the names not found.
    QStringList track(QWidget *window, const std::vector<Binding> &table);

    // The control the pointer is on, as far as the tracked ones go.
    QWidget *current() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Actions
    {
        Action hover;
        Action leave;
    };

    void entered(QWidget *control);
    void left(QWidget *control);
    void scheduleFollow();
    void follow();
    void restTimeElapsed();

    std::map<QWidget *, Actions> mControls;
    std::vector<QWidget *> mUnder; // tracked controls the pointer is inside
    QPointer<QWidget> mCurrent;
    bool mHoverDone = false;
    bool mFollowPending = false;
    QPoint mRestPosition;
    QTimer mRestTimer;
};

} // namespace Project2

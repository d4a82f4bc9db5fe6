// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/HoverTracker.h"

#include <QCursor>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace Project2 {

// Turns the Enter and Leave events of tracked widgets into one current control with hover and
// leave actions. The event filter only keeps mUnder up to date and queues follow(), which picks
// the innermost control, runs the old one's leave action and starts the rest timer. When that runs
// out, restTimeElapsed() either waits again or runs the hover action.
HoverTracker::HoverTracker(std::chrono::milliseconds hoverTime, QObject *parent)
    : QObject(parent)
{
    mRestTimer.setSingleShot(true);
    mRestTimer.setInterval(hoverTime);
    connect(&mRestTimer, &QTimer::timeout, this, &HoverTracker::restTimeElapsed);
}

void HoverTracker::track(QWidget *control, Action hover, Action leave)
{
    if (control == nullptr)
        return;
    // Tracking a control again replaces its actions.
    mControls[control] = Actions{std::move(hover), std::move(leave)};
    control->installEventFilter(this);
    // Both containers hold plain pointers, so a destroyed control must be taken out before
    // follow() could use it.
    connect(control, &QObject::destroyed, this, [this, control] {
        mControls.erase(control);
        std::erase(mUnder, control);
    });
}

QStringList HoverTracker::track(QWidget *window, const std::vector<Binding> &table)
{
    QStringList missing;
    for (const Binding &row : table) {
        const QString name = QString::fromLatin1(row.control);
        auto *control = window->findChild<QWidget *>(name);
        if (control == nullptr)
            missing << name;
        else
            track(control, row.hover, row.leave);
    }
    return missing;
}

QWidget *HoverTracker::current() const
{
    return mCurrent;
}

bool HoverTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        auto *control = qobject_cast<QWidget *>(watched);
        if (control != nullptr && mControls.contains(control)) {
            if (event->type() == QEvent::Enter)
                entered(control);
            else
                left(control);
        }
    }
    return QObject::eventFilter(watched, event);
}

void HoverTracker::entered(QWidget *control)
{
    if (std::find(mUnder.begin(), mUnder.end(), control) == mUnder.end())
        mUnder.push_back(control);
    scheduleFollow();
}

void HoverTracker::left(QWidget *control)
{
    std::erase(mUnder, control);
    scheduleFollow();
}

void HoverTracker::scheduleFollow()
{
    // One queued call serves a whole burst of Enter and Leave events.
    if (mFollowPending)
        return;
    mFollowPending = true;
    QMetaObject::invokeMethod(this, &HoverTracker::follow, Qt::QueuedConnection);
}

// The pointer belongs to the innermost tracked control it is inside.
void HoverTracker::follow()
{
    mFollowPending = false;
    QWidget *innermost = nullptr;
    // A candidate inside the present choice replaces it: a group box and a check box within it
    // give the check box, in whichever order they were entered.
    for (QWidget *candidate : mUnder)
        if (innermost == nullptr || innermost->isAncestorOf(candidate))
            innermost = candidate;
    if (innermost == mCurrent)
        return;

    QWidget *previous = mCurrent;
    // Changed before the leave action runs, so current() called from there already gives the new
    // control.
    mCurrent = innermost;
    mRestTimer.stop();
    mHoverDone = false;
    if (previous != nullptr) {
        const auto found = mControls.find(previous);
        if (found != mControls.end() && found->second.leave)
            found->second.leave();
    }
    if (mCurrent != nullptr) {
        mRestPosition = QCursor::pos();
        mRestTimer.start();
    }
}

void HoverTracker::restTimeElapsed()
{
    // mCurrent turns null by itself if the control is destroyed during the wait.
    if (mCurrent == nullptr || mHoverDone)
        return;
    const QPoint now = QCursor::pos();
    // From (100, 100), a move to (103, 102) still rests, while (104, 100) starts a new full wait
    // from there.
    if (std::abs(now.x() - mRestPosition.x()) >= RestTolerance ||
        std::abs(now.y() - mRestPosition.y()) >= RestTolerance) {
        mRestPosition = now;
        mRestTimer.start();
        return;
    }
    // Set before the action, so the hover runs once until follow() settles on another control.
    mHoverDone = true;
    const auto found = mControls.find(mCurrent);
    if (found != mControls.end() && found->second.hover)
        found->second.hover();
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/SettledScrollBar.h"

#include <QMouseEvent>
#include <QStyle>

#include <utility>

namespace Project2 {

SettledScrollBar::SettledScrollBar(QWidget *parent)
    : QScrollBar(Qt::Horizontal, parent)
{
    // The keyboard reaches every value too, so the bar takes the focus like any input control.
    setFocusPolicy(Qt::StrongFocus);
    // A bar that sets a value, not one that scrolls a view: Home is the minimum and End the
    // maximum (a scroll bar's own default is the other way round).
    setInvertedControls(false);
    // The bar's own menu would take the mouse release of the press that opened it, leaving a
    // gesture that never ends, and its "Scroll here" moves the bar without a user notification.
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QAbstractSlider::actionTriggered, this, &SettledScrollBar::onActionTriggered);
}

void SettledScrollBar::onActionTriggered(int /*action*/)
{
    // An action is signalled before the bar takes its new value; the notification waits until
    // the event that caused it is done. Actions outside any event come from the program.
    if (mEventDepth > 0)
        mActed = true;
}

bool SettledScrollBar::event(QEvent *event)
{
    // A scroll bar takes the wheel in event() itself, before any wheelEvent().
    if (event->type() == QEvent::Wheel && !hasFocus()) {
        event->ignore();
        return false;
    }
    ++mEventDepth;
    const bool handled = QScrollBar::event(event);
    --mEventDepth;
    if (mEventDepth == 0) {
        const bool acted = std::exchange(mActed, false);
        const bool ended = std::exchange(mGestureEnded, false);
        const bool lost = std::exchange(mCaptureLost, false);
        // Settled value first, then the release: a hold taken by the scroll handler is let go last.
        if (acted || ended)
            emit scrolled(value());
        if (ended || lost)
            emit mouseCaptureReleased();
    }
    return handled;
}

// The presses QScrollBar itself answers; any other is accepted by it but does nothing, and must
// not leave a gesture waiting for a release.
bool SettledScrollBar::beginsGesture(const QMouseEvent *event) const
{
    if (minimum() == maximum() || (event->buttons() & ~event->button()))
        return false;
    if (event->button() == Qt::LeftButton)
        return true;
    return event->button() == Qt::MiddleButton &&
           style()->styleHint(QStyle::SH_ScrollBar_MiddleClickAbsolutePosition, nullptr, this);
}

void SettledScrollBar::mousePressEvent(QMouseEvent *event)
{
    QScrollBar::mousePressEvent(event);
    if (event->isAccepted() && mGestureButton == Qt::NoButton && beginsGesture(event))
        mGestureButton = event->button();
}

void SettledScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    QScrollBar::mouseReleaseEvent(event);
    if (event->button() == mGestureButton) {
        mGestureButton = Qt::NoButton;
        mGestureEnded = true;
    }
}

void SettledScrollBar::hideEvent(QHideEvent *event)
{
    QScrollBar::hideEvent(event);
    if (gestureActive())
        loseCapture();
}

void SettledScrollBar::changeEvent(QEvent *event)
{
    QScrollBar::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled() && gestureActive())
        loseCapture();
}

// The gesture was cut short by the program, not ended by the user: no value to report, but the
// release must still come.
void SettledScrollBar::loseCapture()
{
    mGestureButton = Qt::NoButton;
    mCaptureLost = true;
}

} // namespace Project2

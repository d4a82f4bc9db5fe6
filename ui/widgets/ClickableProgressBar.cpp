// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/ClickableProgressBar.h"

#include <QMouseEvent>

namespace Project2 {

// Filters the bar's own events, swallows mouse presses and releases, and emits clicked() when the
// button pressed first is released inside the bar.
ClickableProgressBar::ClickableProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    installEventFilter(this);
}

bool ClickableProgressBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this)
        return QProgressBar::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        // The first button held counts: with the left one down, a right press is swallowed and its
        // release emits nothing.
        if (mPressed == Qt::NoButton)
            mPressed = press->button();
        press->accept();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *release = static_cast<QMouseEvent *>(event);
        if (release->button() == mPressed) {
            mPressed = Qt::NoButton;
            const QPoint position = release->position().toPoint();
            // Releasing outside cancels the click, but mPressed is already cleared for the next
            // one.
            if (rect().contains(position))
                emit clicked(release->button(), position);
        }
        release->accept();
        return true;
    }
    return false;
}

} // namespace Project2

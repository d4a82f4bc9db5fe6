// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/ToolTipSwitch.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

namespace Project2 {

ToolTipSwitch::ToolTipSwitch(QWidget *window, QObject *parent)
    : QObject(parent)
    , mWindow(window)
{
    // Tooltip requests go to the control under the pointer; one filter on the application sees
    // them all before any control does.
    qApp->installEventFilter(this);
}

void ToolTipSwitch::setActive(bool active)
{
    mActive = active;
    if (!active)
        QToolTip::hideText();
}

// A list that a combo box opens is a window of its own, but it is still the window's: the parent
// chain crosses such popups where window() stops.
bool ToolTipSwitch::belongsToWindow(const QWidget *control) const
{
    for (const QWidget *widget = control; widget != nullptr; widget = widget->parentWidget())
        if (widget == mWindow.data())
            return true;
    return false;
}

bool ToolTipSwitch::eventFilter(QObject *watched, QEvent *event)
{
    if (!mActive && event->type() == QEvent::ToolTip && mWindow != nullptr) {
        if (belongsToWindow(qobject_cast<QWidget *>(watched)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Project2

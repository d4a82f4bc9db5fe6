// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/BusyCursor.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace Project2 {

// While the save sequence owns the line: the wait cursor, and the user's clicks and keys are let
// go unhandled in every window of the program, so that nothing started in the middle of a save
// (an edit, a connect, another address) can change what it is doing. The window keeps painting
// and its timers keep running.
class SaveBusy : public QObject
{
public:
    SaveBusy() { QApplication::instance()->installEventFilter(this); }
    ~SaveBusy() override { QApplication::instance()->removeEventFilter(this); }
    SaveBusy(const SaveBusy &) = delete;
    SaveBusy &operator=(const SaveBusy &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        (void)watched;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

private:
    BusyCursor mCursor;
};

} // namespace Project2

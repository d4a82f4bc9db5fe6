// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProgressBar>

namespace Project2 {

// A progress bar that reports a mouse click (button and position) even while it is disabled: the
// window's bars are display-only and always disabled, yet a click on one still points at its
// register.
class ClickableProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit ClickableProgressBar(QWidget *parent = nullptr);

signals:
    void clicked(Qt::MouseButton button, QPoint position);

protected:
    // A disabled widget never sees its mouse events in event(); its own filter still does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Qt::MouseButton mPressed = Qt::NoButton;
};

} // namespace Project2

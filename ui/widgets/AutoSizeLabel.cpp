// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/AutoSizeLabel.h"

#include <QEvent>

namespace Project2 {

// Resizes the label to its sizeHint() after setText() and after a font change, and checks again at
// each paint for changes that came another way.
AutoSizeLabel::AutoSizeLabel(QWidget *parent)
    : QLabel(parent)
{}

void AutoSizeLabel::setText(const QString &text)
{
    QLabel::setText(text);
    fitText();
}

void AutoSizeLabel::fitText()
{
    const QSize fitting = sizeHint();
    if (fitting.isValid() && fitting != size())
        resize(fitting);
}

void AutoSizeLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitText();
}

void AutoSizeLabel::paintEvent(QPaintEvent *event)
{
    // Queued, because a resize from inside the paint event would ask for new painting while this
    // one is still running.
    if (sizeHint() != size())
        QMetaObject::invokeMethod(this, &AutoSizeLabel::fitText, Qt::QueuedConnection);
    QLabel::paintEvent(event);
}

} // namespace Project2

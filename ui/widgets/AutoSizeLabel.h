// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

namespace Project2 {

// A label that is always exactly as large as its text, growing to the right and down from its
// top-left corner, so a longer value never gets clipped and a shorter one leaves no stale area.
//
// setText() here hides QLabel::setText(): call it through this type (as the generated form
// does) for the size to follow at once; a text set through a QLabel pointer is fitted at the
// next paint.
class AutoSizeLabel : public QLabel
{
    Q_OBJECT

public:
    explicit AutoSizeLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    void fitText();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Project2

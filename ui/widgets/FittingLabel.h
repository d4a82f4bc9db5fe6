// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

namespace Project2 {

// A word-wrapped label that keeps its size and shrinks its font, a pixel at a time, until the
// whole text fits: a long state text stays readable in its fixed cell instead of being cut off.
class FittingLabel : public QLabel
{
    Q_OBJECT

public:
    static constexpr int SmallestPixelSize = 8;

    explicit FittingLabel(QWidget *parent = nullptr);

    // The pixel size the text is drawn with at the label's current size.
    int fittedPixelSize() const;

    // The cell decides the size; the text adapts to it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int flags() const;
};

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/FittingLabel.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace Project2 {

// Paints the text in the largest pixel size, from the label's own font downwards, at which the
// wrapped text fits the contents area, measuring and drawing with the same flags().
FittingLabel::FittingLabel(QWidget *parent)
    : QLabel(parent)
{
    setWordWrap(true);
}

int FittingLabel::flags() const
{
    return static_cast<int>(alignment()) | Qt::TextWordWrap;
}

int FittingLabel::fittedPixelSize() const
{
    const QRect area = contentsRect();
    QFont candidate = font();
    // QFontInfo gives a pixel size even for a font set in points, where QFont::pixelSize() is -1.
    int pixels = QFontInfo(candidate).pixelSize();
    // If 12 is too large and 11 fits, the result is 11. SmallestPixelSize is returned unmeasured,
    // so very long text can still overflow.
    for (; pixels > SmallestPixelSize; --pixels) {
        candidate.setPixelSize(pixels);
        const QRect needed = QFontMetrics(candidate).boundingRect(area, flags(), text());
        if (needed.height() <= area.height() && needed.width() <= area.width())
            break;
    }
    return pixels;
}

QSize FittingLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Depends on the font only, so a longer text does not make a layout enlarge the cell.
    return {metrics.averageCharWidth() * 4, metrics.height()};
}

QSize FittingLabel::minimumSizeHint() const
{
    return sizeHint();
}

void FittingLabel::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    QFont fitted = font();
    fitted.setPixelSize(fittedPixelSize());
    painter.setFont(fitted);
    style()->drawItemText(&painter, contentsRect(), flags(), palette(), isEnabled(), text(),
                          foregroundRole());
}

} // namespace Project2

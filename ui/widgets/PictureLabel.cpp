// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/PictureLabel.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace Project2 {

// Paints the chosen picture, lets QLabel draw its text over it, and turns a matching press and
// release into clicked(). The setters only store state and schedule a repaint; paintEvent() looks
// the picture up afresh each time.
PictureLabel::PictureLabel(QWidget *parent)
    : QLabel(parent)
{}

void PictureLabel::setImageList(const ImageList &list)
{
    mList = list;
    // Both size hints grow to the list's image size, so the layout must ask for them again.
    updateGeometry();
    update();
}

void PictureLabel::setImageIndex(int index)
{
    if (index == mIndex)
        return;
    mIndex = index;
    update();
}

void PictureLabel::setPictureAlignment(Qt::Alignment alignment)
{
    mPictureAlignment = alignment;
    update();
}

QSize PictureLabel::sizeHint() const
{
    return QLabel::sizeHint().expandedTo(mList.imageSize());
}

QSize PictureLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint().expandedTo(mList.imageSize());
}

void PictureLabel::paintEvent(QPaintEvent *event)
{
    const QPixmap picture = mList.pixmap(mIndex);
    if (!picture.isNull()) {
        QPainter painter(this);
        const QRect area =
            QStyle::alignedRect(layoutDirection(), mPictureAlignment,
                                picture.deviceIndependentSize().toSize(), contentsRect());
        // A disabled selector greys its picture like any other disabled control.
        QIcon(picture).paint(&painter, area, Qt::AlignCenter,
                             isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    QLabel::paintEvent(event);
}

void PictureLabel::mousePressEvent(QMouseEvent *event)
{
    // The first button down owns the click: with left held, a right press and release change
    // nothing.
    if (mPressed == Qt::NoButton)
        mPressed = event->button();
    event->accept();
}

void PictureLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != mPressed)
        return;
    // Cleared before the position test, so a release outside the label ends the press without a
    // click.
    mPressed = Qt::NoButton;
    const QPoint position = event->position().toPoint();
    if (rect().contains(position))
        emit clicked(event->button(), position);
}

} // namespace Project2

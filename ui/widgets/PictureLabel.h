// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/ImageList.h"

#include <QLabel>

namespace Project2 {

// A label that shows one picture of an image list (by index) under its text, and reports a click
// with the button and the position inside the label: the start-mode selector picks the mode from
// where on its picture the user clicked.
//
// The picture is centred unless setPictureAlignment() says otherwise; the text keeps the label's
// own alignment, so a picture at the top and a caption at the bottom can share one label.
class PictureLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PictureLabel(QWidget *parent = nullptr);

    void setImageList(const ImageList &list);
    void setImageIndex(int index);
    int imageIndex() const noexcept { return mIndex; }
    const ImageList &imageList() const noexcept { return mList; }

    void setPictureAlignment(Qt::Alignment alignment);
    Qt::Alignment pictureAlignment() const noexcept { return mPictureAlignment; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A press and a release of the same button inside the label.
    void clicked(Qt::MouseButton button, QPoint position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ImageList mList;
    int mIndex = -1;
    Qt::Alignment mPictureAlignment = Qt::AlignCenter;
    Qt::MouseButton mPressed = Qt::NoButton;
};

} // namespace Project2

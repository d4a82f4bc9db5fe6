// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/PictureButton.h"

#include <QIcon>

namespace Project2 {

// Both setters store their value and end in showPicture(), which makes the picture at the current
// index the button's icon.
PictureButton::PictureButton(QWidget *parent)
    : QPushButton(parent)
{}

void PictureButton::setImageList(const ImageList &list)
{
    mList = list;
    setIconSize(list.imageSize());
    showPicture();
}

void PictureButton::setImageIndex(int index)
{
    if (index == mIndex)
        return;
    mIndex = index;
    showPicture();
}

void PictureButton::showPicture()
{
    const QPixmap picture = mList.pixmap(mIndex);
    // A null picture gives an empty icon, so the previous one does not linger.
    setIcon(picture.isNull() ? QIcon() : QIcon(picture));
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/ImageList.h"

#include <QPushButton>

namespace Project2 {

// A push button whose face is one picture of an image list; the handlers switch the picture by
// index to show the state behind the button.
class PictureButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PictureButton(QWidget *parent = nullptr);

    void setImageList(const ImageList &list);
    void setImageIndex(int index);
    int imageIndex() const noexcept { return mIndex; }
    const ImageList &imageList() const noexcept { return mList; }

private:
    void showPicture();

    ImageList mList;
    int mIndex = -1;
};

} // namespace Project2

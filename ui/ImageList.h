// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <vector>

namespace Project2 {

// One named set of pictures of one size, selected by index. The order of the keys is part of the
// interface: handlers choose a picture by its index, never by its name.
class ImageList
{
public:
    ImageList() = default;
    ImageList(QString name, QSize imageSize, std::vector<QPixmap> pictures);

    // Loads ":/<name>/<key>" for every key, in order. A picture that cannot be loaded leaves an
    // empty pixmap at its index, so the indices keep their meaning and the window still starts.
    static ImageList load(const QString &name, QSize imageSize,
                          std::initializer_list<const char *> keys);

    const QString &name() const noexcept { return mName; }
    QSize imageSize() const noexcept { return mImageSize; }
    int count() const noexcept { return static_cast<int>(mPictures.size()); }
    // An empty pixmap for an index outside the list.
    QPixmap pixmap(int index) const;

private:
    QString mName;
    QSize mImageSize;
    std::vector<QPixmap> mPictures;
};

// Registers the compiled-in pictures (icon, image lists, wordmark). The window calls it before
// it loads any of them; calling it again is harmless.
void registerPictureResources();

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ImageList.h"

#include <utility>

// The resource registration function has to be named outside any namespace.
static void initPictureResources()
{
#ifdef VEXO_HAVE_RESOURCES
    // Without VEXO_HAVE_RESOURCES the function body is empty, so nothing is registered here.
    Q_INIT_RESOURCE(resources);
#endif
}

namespace Project2 {

void registerPictureResources()
{
    initPictureResources();
}

ImageList::ImageList(QString name, QSize imageSize, std::vector<QPixmap> pictures)
    : mName(std::move(name))
    , mImageSize(imageSize)
    , mPictures(std::move(pictures))
{}

ImageList ImageList::load(const QString &name, QSize imageSize,
                          std::initializer_list<const char *> keys)
{
    // The form's lists are member initialisers and load before its constructor body runs, so
    // registration cannot wait for attachPictures().
    registerPictureResources();
    std::vector<QPixmap> pictures;
    pictures.reserve(keys.size());
    // Key "ok_20x20.png" of list "imgLOkClose" becomes ":/imgLOkClose/ok_20x20.png"; keys are
    // UTF-8 because one has a Cyrillic name.
    for (const char *key : keys)
        pictures.emplace_back(QStringLiteral(":/%1/%2").arg(name, QString::fromUtf8(key)));
    return ImageList(name, imageSize, std::move(pictures));
}

QPixmap ImageList::pixmap(int index) const
{
    // Checked while still signed: of three pictures, -1 and 3 both give an empty pixmap.
    if (index < 0 || index >= count())
        return {};
    return mPictures[static_cast<std::size_t>(index)];
}

} // namespace Project2

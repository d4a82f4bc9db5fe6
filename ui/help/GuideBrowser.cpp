// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/help/GuideBrowser.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <cmath>
#include <vector>

namespace Project2 {

GuideBrowser::GuideBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("manualText"));
    setOpenExternalLinks(true);
    setSearchPaths({QStringLiteral(":/manual")});
    document()->setUndoRedoEnabled(false);
}

void GuideBrowser::setGuide(const QString &markdown)
{
    setMarkdown(markdown);
    mFittedTo = -1;
    fitPictures();
}

int GuideBrowser::pictureWidth() const
{
    const qreal margin = document()->documentMargin();
    return std::max(1, static_cast<int>(std::floor(viewport()->width() - 2 * margin)));
}

void GuideBrowser::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    fitPictures();
}

// The picture as the guide ships it (ui/help/manual.qrc), before any fitting replaced the
// document's copy of it.
QImage GuideBrowser::picture(const QString &name)
{
    const auto found = mPictures.constFind(name);
    if (found != mPictures.constEnd())
        return *found;
    const QImage image(QStringLiteral(":/manual/") + name);
    mPictures.insert(name, image);
    return image;
}

// Each picture gets a copy scaled smoothly to the width it is shown at (the text view itself
// would scale it pixel by pixel), in place of the document's own, and that size in its format.
void GuideBrowser::fitPictures()
{
    const int width = pictureWidth();
    if (width == mFittedTo)
        return;
    mFittedTo = width;

    struct Found
    {
        int position;
        QTextImageFormat format;
    };
    std::vector<Found> pictures;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isImageFormat())
                pictures.push_back({fragment.position(), fragment.charFormat().toImageFormat()});
        }

    const qreal ratio = devicePixelRatioF();
    for (Found &found : pictures) {
        const QString name = found.format.name();
        const QImage image = picture(name);
        if (image.isNull())
            continue;
        const QSizeF natural = QSizeF(image.size()) / image.devicePixelRatio();
        const qreal shownWidth = std::min<qreal>(natural.width(), width);
        const QSizeF shown(shownWidth, std::round(natural.height() * shownWidth / natural.width()));
        QImage fitted = shown.width() < natural.width()
                            ? image.scaled((shown * ratio).toSize(), Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation)
                            : image;
        if (shown.width() < natural.width())
            fitted.setDevicePixelRatio(ratio);
        document()->addResource(QTextDocument::ImageResource, QUrl(name), fitted);
        found.format.setWidth(shown.width());
        found.format.setHeight(shown.height());
        QTextCursor cursor(document());
        cursor.setPosition(found.position);
        cursor.setPosition(found.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(found.format);
    }
}

} // namespace Project2

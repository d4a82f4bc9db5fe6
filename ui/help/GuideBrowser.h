// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QImage>
#include <QTextBrowser>

namespace Project2 {

// The guide's text with its pictures fitted to the width of the window: a picture wider than
// the text area is shown smoothly scaled down to it, never cut or scrolled sideways; a narrower
// one keeps its own size. Pictures follow the window as it is resized.
class GuideBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit GuideBrowser(QWidget *parent);

    void setGuide(const QString &markdown);
    // The width a picture may take: the text area's, inside the document's margins.
    int pictureWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitPictures();
    QImage picture(const QString &name);

    QHash<QString, QImage> mPictures; // as drawn, before any fitting
    int mFittedTo = -1;
};

} // namespace Project2

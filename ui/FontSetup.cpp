// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/FontSetup.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QWidget>

#include <cmath>

namespace Project2::FontSetup {

namespace {
const char *const WineFontFolder = "/usr/share/wine/fonts/";
const char *const TahomaFiles[] = {"tahoma.ttf", "tahomabd.ttf"};

void addTahoma()
{
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        return;
    for (const char *file : TahomaFiles) {
        const QString path = QString::fromLatin1(WineFontFolder) + QString::fromLatin1(file);
        if (QFile::exists(path))
            QFontDatabase::addApplicationFont(path);
    }
}
} // namespace

void installFonts()
{
    addTahoma();
    const QString liberation = QStringLiteral("Liberation Sans");
    QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"), liberation);
    // Used only when the Wine files are missing: a sans serif of the same size and weight.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), liberation);
}

int pixelSizeFor(qreal points)
{
    return static_cast<int>(std::lround(points * DesignDpi / 72.0));
}

void usePixelSizes(QWidget *root)
{
    QFont font = root->font();
    if (font.pointSizeF() > 0) {
        font.setPixelSize(pixelSizeFor(font.pointSizeF()));
        root->setFont(font);
    }
    for (QObject *child : root->children())
        if (auto *widget = qobject_cast<QWidget *>(child))
            usePixelSizes(widget);
}

} // namespace Project2::FontSetup

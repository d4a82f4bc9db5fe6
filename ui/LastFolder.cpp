// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/LastFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace Project2::LastFolder {

namespace {

const char *const Key = "files/lastFolder";

} // namespace

QString pathFor(const QString &fileName)
{
    const QSettings settings(QStringLiteral("vexo-control"), QStringLiteral("vexo-control"));
    QString folder = settings.value(QLatin1String(Key)).toString();
    // A folder removed since, or on a stick no longer there: the home folder instead.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return fileName.isEmpty() ? folder : QDir(folder).filePath(fileName);
}

void remember(const QString &chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    QSettings settings(QStringLiteral("vexo-control"), QStringLiteral("vexo-control"));
    settings.setValue(QLatin1String(Key), QFileInfo(chosenPath).absolutePath());
}

} // namespace Project2::LastFolder

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace Project2::Test {

// The window remembers its line settings in the user's configuration and autosaves recordings
// in the user's data directory; tests keep both in a directory of their own, never the user's.
// Made before the application object, kept until the process ends.
class PrivateUserDirs
{
public:
    PrivateUserDirs()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))));
    }

private:
    QTemporaryDir root;
};

} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// main() of the window's tests: one QApplication for the whole run, offscreen unless the caller
// chose a platform (test discovery at build time runs without any display).
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "tests/ui/support/PrivateUserDirs.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const Project2::Test::PrivateUserDirs userDirs;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

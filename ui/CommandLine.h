// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

namespace Project2::CommandLine {

// The program's options; the same parser serves the early answer and the window's run.
struct Options
{
    QCommandLineParser parser;
    QCommandLineOption port;
    QCommandLineOption open;
    Options();
};

// Answers --help and --version (and ends the program) before any window system is touched, so
// they work over SSH and in scripts. Qt's own window options are not known yet: this pass
// ignores whatever else it finds.
void answerHelpAndVersion(int argc, char *argv[]);

// Empty when a window can be shown; otherwise the one line that says why not. A platform named
// by QT_QPA_PLATFORM or -platform is trusted as given.
QString missingDisplayMessage(int argc, char *argv[]);

} // namespace Project2::CommandLine

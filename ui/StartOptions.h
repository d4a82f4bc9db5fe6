// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/Language.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>

namespace Project2::StartOptions {

// The program's options; the same parser serves the early answer and the window's run.
struct Options
{
    QCommandLineParser parser;
    QCommandLineOption port;
    QCommandLineOption open;
    QCommandLineOption language;
    Options();

    // The language --lang names; nothing when it is not given or names none the window speaks.
    std::optional<Language> chosenLanguage() const;
    // The message for a --lang the window cannot speak; empty when there is none.
    QString languageError() const;
};

// Answers --help and --version (and ends the program) before any window system is touched, so
// they work over SSH and in scripts; refuses a --lang the window cannot speak (status 1) the same
// way. Qt's own window options are not known yet: this pass ignores whatever else it finds.
void answerEarlyOptions(int argc, char *argv[]);

// The language of this run: --lang when given, else the one chosen in the menu last time.
Language languageForRun(const Options &options);

// Empty when a window can be shown; otherwise the one line that says why not. A platform named
// by QT_QPA_PLATFORM or -platform is trusted as given.
QString missingDisplayMessage(int argc, char *argv[]);

} // namespace Project2::StartOptions

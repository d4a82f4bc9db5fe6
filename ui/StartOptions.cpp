// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/StartOptions.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Project2::StartOptions {

// Defines the command line once and lets two parses use it: an early pass that can end the
// process, and a later one in the window's run with its own Options. The three cases of --lang
// (absent, known, unknown) are split between chosenLanguage() and languageError(), and
// languageForRun() falls back to the remembered language. The display check works from the
// environment and the raw arguments, so it can run before a QApplication exists.
Options::Options()
    : port(QStringLiteral("port"),
           QStringLiteral("Also offer PATH in the port list (a pseudo-terminal, a "
                          "/dev/serial/by-id link, or a gateway's address tcp://HOST:PORT or "
                          "mbap://HOST:PORT). May be given more than once."),
           QStringLiteral("PATH"))
    , open(QStringLiteral("open"),
           QStringLiteral("Show the recording FILE (.csv) in the trends window; no ballast "
                          "needed."),
           QStringLiteral("FILE"))
    , language(QStringLiteral("lang"),
               QStringLiteral("The window's language for this run: ru (Russian, the default) or en "
                              "(English). Without it, the language last chosen in the window's "
                              "Help menu."),
               QStringLiteral("ru|en"))
{
    parser.setApplicationDescription(QStringLiteral(
        "UV VEXO Control: service and monitoring of one VEXO UV-lamp ballast over Modbus RTU."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(port);
    parser.addOption(open);
    parser.addOption(language);
}

std::optional<Language> Options::chosenLanguage() const
{
    if (!parser.isSet(language))
        return std::nullopt;
    return languageFromCode(parser.value(language));
}

QString Options::languageError() const
{
    // chosenLanguage() is empty both for an absent option and for an unknown code, so isSet() has
    // to tell them apart.
    if (!parser.isSet(language) || chosenLanguage())
        return {};
    return QStringLiteral("vexo-control: --lang %1: the window speaks ru (Russian) or en (English)")
        .arg(parser.value(language));
}

Language languageForRun(const Options &options)
{
    return options.chosenLanguage().value_or(rememberedLanguage());
}

void answerEarlyOptions(int argc, char *argv[])
{
    // A core application only: it needs no display, and it gives the help its program name.
    int count = argc;
    // QCoreApplication keeps a reference to the count, so the local must outlive it; the caller's
    // argc stays unchanged.
    const QCoreApplication early(count, argv);
    Options options;
    // parse() only collects; process() would exit on an unknown option, such as one meant for
    // QApplication.
    options.parser.parse(QCoreApplication::arguments());
    // showHelp() and showVersion() end the process, so help wins over version, and both win over a
    // wrong --lang.
    if (options.parser.isSet(QStringLiteral("help")) ||
        options.parser.isSet(QStringLiteral("help-all")))
        options.parser.showHelp(0);
    if (options.parser.isSet(QStringLiteral("version")))
        options.parser.showVersion();
    if (const QString error = options.languageError(); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
}

QString missingDisplayMessage(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return {};
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return {};
    // One of the two is enough; a variable set to an empty string counts as unset.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    return QStringLiteral("vexo-control: no display (DISPLAY and WAYLAND_DISPLAY are unset): the "
                          "window needs one; for a run without a screen set "
                          "QT_QPA_PLATFORM=offscreen");
}

} // namespace Project2::StartOptions

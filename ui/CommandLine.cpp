// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/CommandLine.h"

#include <QCoreApplication>

#include <cstring>

namespace Project2::CommandLine {

// Both options take a value, because each is given a value name. They stay members besides being
// added to the parser, so that a caller can query the parser with the same objects.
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
{
    parser.setApplicationDescription(QStringLiteral(
        "UV VEXO Control: service and monitoring of one VEXO UV-lamp ballast over Modbus RTU."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(port);
    parser.addOption(open);
}

// Uses parse, not process: process would end the program on an option this parser does not know,
// while parse just reports failure. showHelp and showVersion exit the process; otherwise the
// function returns and the early application is destroyed, leaving room for the next one.
void answerHelpAndVersion(int argc, char *argv[])
{
    // A core application only: it needs no display, and it gives the help its program name.
    int count = argc;
    // The constructor takes the count by reference and may change it, hence the copy of argc.
    const QCoreApplication early(count, argv);
    Options options;
    options.parser.parse(QCoreApplication::arguments());
    if (options.parser.isSet(QStringLiteral("help")) ||
        options.parser.isSet(QStringLiteral("help-all")))
        options.parser.showHelp(0);
    if (options.parser.isSet(QStringLiteral("version")))
        options.parser.showVersion();
}

QString missingDisplayMessage(int argc, char *argv[])
{
    // A variable that is set but empty counts as unset, here and in the display test below.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return {};
    // Starts after the program name and looks for the switch as a whole argument; the value
    // following it is not examined.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return {};
    // Either display variable is enough.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    return QStringLiteral("vexo-control: no display (DISPLAY and WAYLAND_DISPLAY are unset): the "
                          "window needs one; for a run without a screen set "
                          "QT_QPA_PLATFORM=offscreen");
}

} // namespace Project2::CommandLine

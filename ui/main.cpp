// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BuildConfig.h"
#include "ui/MyForm.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    // The platform's own style and text rendering: no style is forced here.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vexo-control"));
    QApplication::setApplicationVersion(QString::fromLatin1(Project2::BuildConfig::Version));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "UV VEXO Control: service and monitoring of one VEXO UV-lamp ballast over Modbus RTU."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Also offer PATH in the port list (a pseudo-terminal or a "
                       "/dev/serial/by-id link). May be given more than once."),
        QStringLiteral("PATH"));
    parser.addOption(port);
    const QCommandLineOption open(
        QStringLiteral("open"),
        QStringLiteral("Show the recording FILE (.csv) in the trends window; no ballast needed."),
        QStringLiteral("FILE"));
    parser.addOption(open);
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "vexo-control: unexpected argument '%s'\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        return 2;
    }

    try {
        Project2::MyForm window(parser.values(port));
        window.show();
        if (parser.isSet(open))
            window.openRecording(parser.value(open));
        return QApplication::exec();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "vexo-control: %s\n", error.what());
        return 1;
    }
}

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BuildConfig.h"
#include "ui/Language.h"
#include "ui/MyForm.h"
#include "ui/ScreenFit.h"
#include "ui/StartOptions.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("vexo-control"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Project2::BuildConfig::Version));
    Project2::StartOptions::answerEarlyOptions(argc, argv);
    // Without this check Qt aborts with a core dump when it finds no display.
    if (const QString reason = Project2::StartOptions::missingDisplayMessage(argc, argv);
        !reason.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }

    // The platform's own style and text rendering: no style is forced here.
    QApplication app(argc, argv);

    Project2::StartOptions::Options options;
    options.parser.process(app);
    if (!options.parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "vexo-control: unexpected argument '%s'\n",
                     qPrintable(options.parser.positionalArguments().constFirst()));
        return 2;
    }
    // Russian, the window's own, unless --lang or the menu chose otherwise; never the desktop's.
    Project2::useLanguage(Project2::StartOptions::languageForRun(options));

    try {
        Project2::MyForm window(options.parser.values(options.port));
        const auto fitted = Project2::ScreenFit::present(
            window, QGuiApplication::primaryScreen()->availableGeometry());
        if (options.parser.isSet(options.open))
            window.openRecording(options.parser.value(options.open));
        return QApplication::exec();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "vexo-control: %s\n", error.what());
        return 1;
    }
}

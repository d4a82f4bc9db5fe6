// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/help/ManualWindow.h"

#include "ui/Language.h"
#include "ui/help/GuideBrowser.h"

#include <QFile>
#include <QVBoxLayout>

// The guide lives in the window's static library, whose resources register only when asked.
static void initManualResource()
{
    Q_INIT_RESOURCE(manual);
}

namespace Project2 {

namespace {
// The user's guide in each language the window speaks, and the pictures it shows, built into
// the program (ui/help/manual.qrc); the developers' README is not for the engineer on site.
QString manualFile()
{
    return languageInUse() == Language::English ? QStringLiteral(":/manual/guide.en.md")
                                                : QStringLiteral(":/manual/guide.ru.md");
}

QString manualText()
{
    initManualResource();
    QFile file(manualFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
} // namespace

ManualWindow::ManualWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("manualWindow"));
    setWindowTitle(tr("Руководство пользователя — UV VEXO Control"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *browser = new GuideBrowser(this);
    const QString text = manualText();
    if (text.isEmpty())
        browser->setPlainText(tr("Руководство не найдено в программе."));
    else
        browser->setGuide(text);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    resize(900, 700);
}

} // namespace Project2

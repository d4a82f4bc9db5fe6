// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/help/ManualWindow.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The README lives in the window's static library, whose resources register only when asked.
static void initManualResource()
{
    Q_INIT_RESOURCE(manual);
}

namespace Project2 {

namespace {
// The README and the pictures it shows, built into the program (ui/help/manual.qrc).
const char *const ManualFile = ":/manual/README.md";

QString manualText()
{
    initManualResource();
    QFile file(QString::fromLatin1(ManualFile));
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

    auto *browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("manualText"));
    browser->setOpenExternalLinks(true);
    browser->setSearchPaths({QStringLiteral(":/manual")});
    const QString text = manualText();
    if (text.isEmpty())
        browser->setPlainText(tr("Руководство не найдено в программе."));
    else
        browser->setMarkdown(text);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    resize(900, 700);
}

} // namespace Project2

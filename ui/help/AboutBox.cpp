// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/help/AboutBox.h"

#include "BuildConfig.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Project2 {

namespace {
// Builds a dialog from two rich-text labels: the program's part is set once in the constructor,
// the run's part is replaced whole by each setFacts call and is empty until the first. Both texts
// come from static functions that need no open box. Facts about the run pass through escaped()
// before they enter the markup.
constexpr int TextWidth = 460;

QString escaped(const QString &text)
{
    // The labels read their text as HTML, so a "<" in a port or device name would otherwise start
    // a tag and swallow what follows.
    return text.toHtmlEscaped();
}
} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(tr("О программе"));
    setModal(false);

    auto *program = new QLabel(programText(), this);
    program->setObjectName(QStringLiteral("aboutProgram"));
    program->setTextFormat(Qt::RichText);
    program->setTextInteractionFlags(Qt::TextSelectableByMouse);
    program->setWordWrap(true);
    program->setFixedWidth(TextWidth);

    runLabel = new QLabel(this);
    runLabel->setObjectName(QStringLiteral("aboutRun"));
    runLabel->setTextFormat(Qt::RichText);
    runLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    runLabel->setWordWrap(true);
    runLabel->setFixedWidth(TextWidth);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so a click on it arrives as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(program);
    layout->addWidget(runLabel);
    layout->addWidget(buttons);
    // The box follows its layout's size hint, so it grows when setFacts brings a longer text, and
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutBox::setFacts(const AboutFacts &facts)
{
    runLabel->setText(runText(facts));
}

QString AboutBox::programText()
{
    // qVersion() is the Qt library loaded at run time and QT_VERSION_STR the one compiled against;
    // the two can differ with a shared Qt.
    return tr("<p><b>UV VEXO Control</b></p>"
              "<p>Сервисная программа для аппаратов VEXO (ЭПРА УФ-ламп): контроль, управление "
              "и настройка по Modbus RTU.</p>"
              "<p>Версия: %1<br>"
              "Сборка: %2, %3<br>"
              "Qt: %4 (собрана с %5)</p>"
              "<p>Лицензия: GNU GPL версии 3 или более поздней (GPL-3.0-or-later). "
              "Программа поставляется без каких-либо гарантий.</p>")
        .arg(QString::fromLatin1(BuildConfig::Version), QString::fromLatin1(BuildConfig::BuildType),
             QString::fromLatin1(BuildConfig::Compiler), QString::fromLatin1(qVersion()),
             QStringLiteral(QT_VERSION_STR));
}

QString AboutBox::runText(const AboutFacts &facts)
{
    QStringList ports;
    for (const QString &port : facts.ports)
        ports << escaped(port);
    const QString portList = ports.isEmpty() ? tr("не найдены") : ports.join(QStringLiteral(", "));
    const QString connection =
        facts.connection.isEmpty() ? tr("не открыто") : escaped(facts.connection);
    QString device = tr("нет данных");
    // One known value is enough for this line; the other then appears as an empty place.
    if (!facts.deviceName.isEmpty() || !facts.firmware.isEmpty())
        device = tr("тип %1, ПО %2").arg(escaped(facts.deviceName), escaped(facts.firmware));
    // Passing the three texts in one arg() call fills the places in a single pass, so a "%2"
    // inside a port name stays as it is.
    return tr("<p>Порты: %1<br>Подключение: %2<br>Аппарат: %3</p>")
        .arg(portList, connection, device);
}

} // namespace Project2

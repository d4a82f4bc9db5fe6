// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/PlainMessageBox.h"

#include <QTextDocument>

namespace Project2::PlainMessageBox {

QMessageBox *create(QMessageBox::Icon icon, const QString &title, const QString &text,
                    QMessageBox::StandardButtons buttons, QWidget *parent)
{
    auto *box = new QMessageBox(icon, title, QString(), buttons, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    return box;
}

void setInformativeText(QMessageBox &box, const QString &text)
{
    // The box gives its informative line no format of its own (and opens its links): the text
    // goes in already converted, every character escaped.
    box.setInformativeText(Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
}

QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                const QString &text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, QString(), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace Project2::PlainMessageBox

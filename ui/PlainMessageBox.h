// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMessageBox>

class QString;
class QWidget;

// Message boxes whose texts carry what a file, a ballast or a path says. QMessageBox guesses the
// format, and a name like "<a href=…>" would turn into a link or markup the user never wrote;
// these boxes show every character as it is.
namespace Project2::PlainMessageBox {

// A box to show with open() (it deletes itself when closed) or to exec().
QMessageBox *create(QMessageBox::Icon icon, const QString &title, const QString &text,
                    QMessageBox::StandardButtons buttons, QWidget *parent);
// The line under the text, taken as literally as the text.
void setInformativeText(QMessageBox &box, const QString &text);

// Modal, like QMessageBox's own static functions.
QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                const QString &text,
                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

} // namespace Project2::PlainMessageBox

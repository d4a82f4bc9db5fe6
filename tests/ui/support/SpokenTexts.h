// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace Project2::Test {

bool isRussian(const QString &text);

// Every text that `top` and its children show, with where it is; the language menu, which names
// each language in itself, is left out.
QStringList textsOf(QWidget *top);

// A window started in English has nothing left in Russian: a text missed by the translation
// system, or looked up in another context than the one it was translated in, shows here.
void expectEnglish(QWidget *top);

} // namespace Project2::Test

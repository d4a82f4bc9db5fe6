// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/StatusText.h"

#include <QCoreApplication>

namespace Project2 {

namespace {

const char *const Context = "LinkStatus";

// The texts of link/ (VexoModbusClass.cpp, ExchangePass.cpp, ExchangeLoop.cpp), byte for byte,
// listed where the translation tools read them; the translations test fails naming any Russian
// text of link/ that is missing here.
[[maybe_unused]] constexpr const char *LinkTexts[] = {
    QT_TRANSLATE_NOOP("LinkStatus", "Данные получены успешно"),
    QT_TRANSLATE_NOOP("LinkStatus", "Ошибка обработки принятых данных"),
    QT_TRANSLATE_NOOP("LinkStatus", "Ошибка отправки данных по адресу: %1"),
    QT_TRANSLATE_NOOP("LinkStatus", "Ошибка чтения типа аппарата"),
    QT_TRANSLATE_NOOP("LinkStatus", "Ошибка чтения версии ПО VEXO"),
    QT_TRANSLATE_NOOP("LinkStatus", "Ошибка чтения Analog Input регистров"),
    QT_TRANSLATE_NOOP("LinkStatus", "Ошибка чтения Holding регистров"),
};

} // namespace

QString statusText(const std::string &text)
{
    const QString whole = QCoreApplication::translate(Context, text.c_str());
    if (whole != QString::fromStdString(text))
        return whole;
    const std::size_t split = text.rfind(": ");
    if (split == std::string::npos)
        return whole;
    const std::string pattern = text.substr(0, split + 2) + "%1";
    const QString translated = QCoreApplication::translate(Context, pattern.c_str());
    if (translated == QString::fromStdString(pattern))
        return whole;
    return translated.arg(QString::fromStdString(text.substr(split + 2)));
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/StatusText.h"

#include <QCoreApplication>

#include <array>
#include <utility>

namespace Project2 {

namespace {

// Turns link codes into text through one table of Russian phrases, and kept text back into codes.
// statusText() translates a phrase, while statusSourceText() leaves it as it stands.
// recordedStatusText() matches a kept message against the same phrases and passes the rebuilt
// status to statusText(), so a message kept under an earlier wording of a phrase no longer matches
// and is shown untranslated. Window texts bypass the table and travel in the status detail.
const char *const Context = "LinkStatus";

// The form's words for each code that the link reports; "%1" stands for the register.
const std::array<std::pair<StatusCode, const char *>, 7> LinkTexts{{
    {StatusCode::DataReceived, QT_TRANSLATE_NOOP("LinkStatus", "Данные получены успешно")},
    {StatusCode::DataNotProcessed,
     QT_TRANSLATE_NOOP("LinkStatus", "Ошибка обработки принятых данных")},
    {StatusCode::WriteFailed,
     QT_TRANSLATE_NOOP("LinkStatus", "Ошибка отправки данных по адресу: %1")},
    {StatusCode::DeviceNameNotRead, QT_TRANSLATE_NOOP("LinkStatus", "Ошибка чтения типа аппарата")},
    {StatusCode::SoftVersionNotRead,
     QT_TRANSLATE_NOOP("LinkStatus", "Ошибка чтения версии ПО VEXO")},
    {StatusCode::InputRegistersNotRead,
     QT_TRANSLATE_NOOP("LinkStatus", "Ошибка чтения Analog Input регистров")},
    {StatusCode::HoldingRegistersNotRead,
     QT_TRANSLATE_NOOP("LinkStatus", "Ошибка чтения Holding регистров")},
}};

const char *sourceOf(StatusCode code)
{
    for (const auto &[known, source] : LinkTexts)
        if (known == code)
            return source;
    // WindowText has no row; for a code without one, both callers return empty text.
    return nullptr;
}

QString withRegister(QString pattern, const LinkStatus &status)
{
    // Only the WriteFailed phrase has a placeholder; arg() on the others would log a warning.
    return status.code == StatusCode::WriteFailed ? pattern.arg(status.registerNumber) : pattern;
}

} // namespace

QString statusText(const LinkStatus &status)
{
    if (status.code == StatusCode::WindowText)
        return QString::fromStdString(status.detail);
    const char *source = sourceOf(status.code);
    // Context must equal the literal in the table's QT_TRANSLATE_NOOP entries, or the lookup finds
    // nothing and returns the Russian source.
    return source ? withRegister(QCoreApplication::translate(Context, source), status) : QString();
}

std::string statusSourceText(const LinkStatus &status)
{
    if (status.code == StatusCode::WindowText)
        return status.detail;
    const char *source = sourceOf(status.code);
    return source ? withRegister(QString::fromUtf8(source), status).toStdString() : std::string();
}

QString recordedStatusText(const std::string &text)
{
    const QString kept = QString::fromStdString(text);
    for (const auto &[code, source] : LinkTexts) {
        const QString pattern = QString::fromUtf8(source);
        const qsizetype hole = pattern.indexOf(QStringLiteral("%1"));
        // A phrase without a placeholder must match whole; otherwise the text before it must match
        // and something must follow. "Ошибка отправки данных по адресу: 4105" has its hole at 34,
        // and the rest gives register 4105.
        if (hole < 0 ? kept == pattern
                     : kept.startsWith(pattern.left(hole)) && kept.size() > hole) {
            LinkStatus status{code, 0, {}, StatusColor::Black};
            if (hole >= 0) {
                bool isNumber = false;
                status.registerNumber = kept.mid(hole).toUShort(&isNumber);
                // toUShort() refuses non-digits and values above 65535, so such a text ends up
                // returned as kept.
                if (!isNumber)
                    continue;
            }
            return statusText(status);
        }
    }
    return kept;
}

LinkStatus windowStatus(const QString &text, StatusColor color)
{
    return {StatusCode::WindowText, 0, text.toStdString(), color};
}

} // namespace Project2

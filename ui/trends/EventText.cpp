// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/trends/EventText.h"

#include "ui/StatusText.h"
#include "ui/trends/TrendSeries.h"

#include <QCoreApplication>
#include <QDateTime>

namespace Project2::Trends {

namespace {

// The context of this file's texts in the translations.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Trends)
};

QString valueText(const std::optional<std::int32_t> &value)
{
    return value ? QString::number(*value) : QStringLiteral("?");
}

} // namespace

QString eventText(const Record::Event &e)
{
    using Record::EventKind;
    const QString text = QString::fromStdString(e.text);
    switch (e.kind) {
    case EventKind::Connected:
        return Text::tr("Соединение открыто: %1").arg(text);
    case EventKind::Disconnected:
        return Text::tr("Соединение закрыто");
    case EventKind::LinkLost:
        return text.isEmpty() ? Text::tr("Связь потеряна")
                              : Text::tr("Связь потеряна: %1").arg(recordedStatusText(e.text));
    case EventKind::LinkBack:
        return Text::tr("Связь восстановлена");
    case EventKind::State:
        return Text::tr("Состояние: %1").arg(stateText(e.newValue.value_or(-1)));
    case EventKind::FlagSet:
        return Text::tr("Флаг %1 установлен").arg(flagName(e.code));
    case EventKind::FlagCleared:
        return Text::tr("Флаг %1 снят").arg(flagName(e.code));
    case EventKind::CapturedSet:
        return Text::tr("Захваченный флаг %1 установлен").arg(flagName(e.code));
    case EventKind::CapturedCleared:
        return Text::tr("Захваченный флаг %1 снят").arg(flagName(e.code));
    case EventKind::ServiceEntered:
        return e.newValue == 2 ? Text::tr("Вход в режим суперсервиса")
                               : Text::tr("Вход в сервисный режим");
    case EventKind::ServiceLeft:
        return Text::tr("Выход из сервисного режима");
    case EventKind::Write:
        return Text::tr("Запись %1: %2 → %3")
            .arg(e.code)
            .arg(valueText(e.oldValue), valueText(e.newValue));
    case EventKind::Save:
        return (e.newValue == 1 ? Text::tr("Сохранение выполнено")
                                : Text::tr("Сохранение не выполнено")) +
               (text.isEmpty() ? QString() : QStringLiteral(": ") + text);
    case EventKind::Note:
        return text;
    }
    return text;
}

QString clockText(std::int64_t wallMs)
{
    return QDateTime::fromMSecsSinceEpoch(wallMs).toString(QStringLiteral("HH:mm:ss.zzz"));
}

} // namespace Project2::Trends

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/trends/EventText.h"

#include "ui/trends/TrendSeries.h"

#include <QCoreApplication>
#include <QDateTime>

namespace Project2::Trends {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Trends", text);
}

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
        return tr("Соединение открыто: %1").arg(text);
    case EventKind::Disconnected:
        return tr("Соединение закрыто");
    case EventKind::LinkLost:
        return text.isEmpty() ? tr("Связь потеряна") : tr("Связь потеряна: %1").arg(text);
    case EventKind::LinkBack:
        return tr("Связь восстановлена");
    case EventKind::State:
        return tr("Состояние: %1").arg(stateText(e.newValue.value_or(-1)));
    case EventKind::FlagSet:
        return tr("Флаг %1 установлен").arg(flagName(e.code));
    case EventKind::FlagCleared:
        return tr("Флаг %1 снят").arg(flagName(e.code));
    case EventKind::CapturedSet:
        return tr("Захваченный флаг %1 установлен").arg(flagName(e.code));
    case EventKind::CapturedCleared:
        return tr("Захваченный флаг %1 снят").arg(flagName(e.code));
    case EventKind::ServiceEntered:
        return e.newValue == 2 ? tr("Вход в режим суперсервиса") : tr("Вход в сервисный режим");
    case EventKind::ServiceLeft:
        return tr("Выход из сервисного режима");
    case EventKind::Write:
        return tr("Запись %1: %2 → %3")
            .arg(e.code)
            .arg(valueText(e.oldValue), valueText(e.newValue));
    case EventKind::Save:
        return (e.newValue == 1 ? tr("Сохранение выполнено") : tr("Сохранение не выполнено")) +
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

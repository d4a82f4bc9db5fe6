// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ConnectFailure.h"

#include <cerrno>

namespace Project2 {

namespace {

QString reason(int systemError)
{
    switch (systemError) {
    case EBUSY:
        return QStringLiteral(
            "Порт уже открыт другой программой. Закройте её и подключитесь снова.");
    case EACCES:
    case EPERM:
        return QStringLiteral(
            "Нет прав на доступ к порту. Пользователь должен входить в группу dialout: "
            "sudo usermod -aG dialout $USER, затем выйти из системы и войти снова.");
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QStringLiteral(
            "Такого устройства нет: адаптер отключён или путь к порту указан неверно.");
    case ENOTTY:
        return QStringLiteral("Это не последовательный порт: устройство не является терминалом.");
    default:
        return QStringLiteral("Порт не удалось открыть.");
    }
}

} // namespace

QString ConnectFailureDetail(int systemError, const QString &technical)
{
    QString text = reason(systemError);
    if (!technical.isEmpty())
        text += QStringLiteral("\n\n") + technical;
    return text;
}

} // namespace Project2

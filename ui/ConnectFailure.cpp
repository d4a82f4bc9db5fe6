// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ConnectFailure.h"

#include <QCoreApplication>

#include <cerrno>

namespace Project2 {

namespace {

// The context of this file's texts in the translations.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(ConnectFailure)
};

QString reason(int systemError)
{
    switch (systemError) {
    case EBUSY:
        return Text::tr("Порт уже открыт другой программой. Закройте её и подключитесь снова.");
    case EACCES:
    case EPERM:
        return Text::tr("Нет прав на доступ к порту. Пользователь должен входить в группу dialout: "
                        "sudo usermod -aG dialout $USER, затем выйти из системы и войти снова.");
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return Text::tr("Такого устройства нет: адаптер отключён или путь к порту указан неверно.");
    case ENOTTY:
        return Text::tr("Это не последовательный порт: устройство не является терминалом.");
    default:
        return Text::tr("Порт не удалось открыть.");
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

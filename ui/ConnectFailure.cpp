// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ConnectFailure.h"

#include <QCoreApplication>

namespace Project2 {

namespace {

// The context of this file's texts in the translations.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(ConnectFailure)
};

// Turns a failure code into one sentence for the user, with what to check where that is known.
QString reason(LineOpenFailure failure)
{
    using F = LineOpenFailure;
    switch (failure) {
    case F::NameLookupFailed:
        return Text::tr(
            "Узел с таким именем не найден: проверьте имя шлюза в адресе или введите его "
            "IP-адрес.");
    case F::Refused:
        return Text::tr("Шлюз отказал в соединении: на этом порту его никто не слушает. Проверьте "
                        "номер порта и режим шлюза (RTU через TCP или Modbus TCP).");
    // Both codes share one text, since the user has the same things to check.
    case F::TimedOut:
    case F::Unreachable:
        return Text::tr("Шлюз недоступен: он не ответил на подключение. Проверьте IP-адрес, кабель "
                        "Ethernet, питание шлюза и настройки сети компьютера.");
    case F::Busy:
        return Text::tr("Порт уже открыт другой программой. Закройте её и подключитесь снова.");
    case F::PermissionDenied:
        return Text::tr("Нет прав на доступ к порту. Пользователь должен входить в группу dialout: "
                        "sudo usermod -aG dialout $USER, затем выйти из системы и войти снова.");
    case F::NoSuchPort:
        return Text::tr("Такого устройства нет: адаптер отключён или путь к порту указан неверно.");
    case F::NotATerminal:
        return Text::tr("Это не последовательный порт: устройство не является терминалом.");
    // These codes have no advice of their own here and fall to the general sentence after the
    // switch.
    case F::None:
    case F::BadAddress:
    case F::Cancelled:
    case F::Other:
        break;
    }
    return Text::tr("Порт не удалось открыть.");
}

} // namespace

QString AddressProblemText(const QString &typed, ParsedNetworkAddress::Problem problem)
{
    using Problem = ParsedNetworkAddress::Problem;
    // A fragment placed after the colon in the sentence below, so its texts start in lower case
    // and carry no full stop; the template adds it.
    QString why;
    switch (problem) {
    case Problem::UnknownScheme:
        why = Text::tr("адрес шлюза начинается с tcp:// (RTU через TCP) или mbap:// (Modbus TCP)");
        break;
    case Problem::NoHost:
        why = Text::tr("нет имени или IP-адреса шлюза");
        break;
    case Problem::BadHost:
        why = Text::tr("в имени шлюза недопустимые знаки");
        break;
    case Problem::BadIpv6:
        why = Text::tr("адрес IPv6 пишется в квадратных скобках: mbap://[fe80::1]:502");
        break;
    case Problem::NoPort:
        why = Text::tr("не указан порт шлюза: tcp://АДРЕС:ПОРТ");
        break;
    case Problem::BadPort:
        why = Text::tr("порт шлюза — число от 1 до 65535");
        break;
    // Leaves the reason empty, so the sentence is only meaningful for a real problem.
    case Problem::None:
        break;
    }
    return Text::tr("Неверный адрес «%1»: %2.").arg(typed, why) + QStringLiteral("\n") +
           Text::tr("Примеры: tcp://192.168.0.10:4001, mbap://192.168.0.10:502.");
}

// The technical text follows the translated reason after a blank line, exactly as passed in.
QString ConnectFailureDetail(LineOpenFailure failure, const QString &technical)
{
    QString text = reason(failure);
    // Without technical text nothing is added, so the message does not end in blank lines.
    if (!technical.isEmpty())
        text += QStringLiteral("\n\n") + technical;
    return text;
}

} // namespace Project2

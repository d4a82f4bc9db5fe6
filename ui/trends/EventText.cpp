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
    // The functions here are not members of a QObject and have no tr() of their own; the macro
    // gives this struct a static one.
    Q_DECLARE_TR_FUNCTIONS(Trends)
};

// A value that was not recorded shows as "?", so it cannot be mistaken for 0: "Запись 40002: ? →
// 100".
QString valueText(const std::optional<std::int32_t> &value)
{
    return value ? QString::number(*value) : QStringLiteral("?");
}

// A write to a login or command register is kept as what its values mean, in the recording's
// Russian words; each known meaning is shown in the window's language.
QString codeWriteText(const std::string &words)
{
    // The words are cut at the arrows, each part is translated by itself, and the parts are joined
    // again. A part that is not a known meaning stays as recorded, and a text without an arrow is
    // a single part.
    QStringList parts;
    const QString arrow = QStringLiteral(" → ");
    for (const QString &part : QString::fromStdString(words).split(arrow)) {
        const auto meaning = CodeRegisters::fromRussian(part.toStdString());
        parts << (meaning ? codeMeaningText(*meaning) : part);
    }
    return parts.join(arrow);
}

// What a reset command wiped, in the words of the form's counters and marks.
QString clearedName(std::uint16_t reg)
{
    switch (reg) {
    case 30010:
        return Text::tr("наработка лампы, ч");
    case 30011:
        return Text::tr("наработка лампы, мин");
    case 30020:
        return Text::tr("максимальная температура, °C");
    case 30021:
        return Text::tr("максимальная температура: время, ч");
    case 30022:
        return Text::tr("максимальная температура: время, мин");
    case 30023:
        return Text::tr("максимальное напряжение, В");
    case 30024:
        return Text::tr("максимальное напряжение: время, ч");
    case 30025:
        return Text::tr("максимальное напряжение: время, мин");
    default:
        // A register without a name here is still identified by its number.
        return Text::tr("регистр %1").arg(reg);
    }
}

} // namespace

// Which fields of the event count depends on its kind: `code` is an address, a flag or a register,
// and `text` a port, a status or a note. Fields that may be missing are handled in each case, so
// an incomplete event still gives a line.
QString eventText(const Record::Event &e)
{
    using Record::EventKind;
    const QString text = QString::fromStdString(e.text);
    switch (e.kind) {
    case EventKind::Connected:
        // Recordings made before the address was kept name only the port.
        return e.code == 0 ? Text::tr("Соединение открыто: %1").arg(text)
                           : Text::tr("Соединение открыто: %1, адрес %2").arg(text).arg(e.code);
    case EventKind::Disconnected:
        return Text::tr("Соединение закрыто");
    case EventKind::LinkLost:
        // The status goes to recordedStatusText() as recorded, not as the converted `text`, which
        // only serves to tell whether there is one.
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
        // Only the value 2 means super service; another value, or none, reads as plain service
        // mode.
        return e.newValue == 2 ? Text::tr("Вход в режим суперсервиса")
                               : Text::tr("Вход в сервисный режим");
    case EventKind::ServiceLeft:
        return Text::tr("Выход из сервисного режима");
    case EventKind::Write:
        // Words are used only when neither value is present; with either one there, the numeric
        // form below is shown. The register number is filled in before the words, so a percent
        // sign in them is not taken for a place still to fill.
        if (!e.oldValue && !e.newValue && !e.text.empty())
            return Text::tr("Запись %1: %2").arg(e.code).arg(codeWriteText(e.text));
        return Text::tr("Запись %1: %2 → %3")
            .arg(e.code)
            .arg(valueText(e.oldValue), valueText(e.newValue));
    case EventKind::Save:
        // Only 1 is a success, as in EventLogModel::isFault(), so the wording and the fault colour
        // agree. Any detail follows after a colon.
        return (e.newValue == 1 ? Text::tr("Сохранение выполнено")
                                : Text::tr("Сохранение не выполнено")) +
               (text.isEmpty() ? QString() : QStringLiteral(": ") + text);
    case EventKind::Note:
        return text;
    case EventKind::Cleared:
        // The old value is the last trace of what the counter held, so it is shown with the name.
        return Text::tr("Сброшено: %1 (было %2)").arg(clearedName(e.code), valueText(e.oldValue));
    }
    // Reached only by a kind outside the cases above, which then shows its recorded text.
    return text;
}

// The counterpart of the lookup in codeWriteText(): that turns recorded Russian words into a
// meaning, and this gives the meaning's words in the window's language.
QString codeMeaningText(CodeRegisters::Meaning meaning)
{
    using M = CodeRegisters::Meaning;
    switch (meaning) {
    case M::LoginNone:
        return Text::tr("вход: нет");
    case M::LoginService:
        return Text::tr("вход: сервисный");
    case M::LoginSuperService:
        return Text::tr("вход: суперсервисный");
    case M::LoginWrong:
        return Text::tr("вход: неверный код");
    case M::Saved:
        return Text::tr("сохранено");
    case M::Unsaved:
        return Text::tr("есть несохранённые изменения");
    case M::SaveFailed:
        return Text::tr("сохранение не удалось");
    case M::Save:
        return Text::tr("команда: сохранить");
    case M::ResetLampResource:
        return Text::tr("команда: сбросить ресурс лампы");
    case M::ResetMaxPoints:
        return Text::tr("команда: сбросить максимумы");
    case M::CommandNone:
        return Text::tr("команда: нет");
    case M::CommandWrong:
        return Text::tr("команда: неверный код");
    }
    // A value outside the enumeration gives an empty string.
    return {};
}

QString clockText(std::int64_t wallMs)
{
    // Counts milliseconds from the Unix epoch and shows them in the computer's local time zone.
    // The date is left out, so the same time on two days reads alike, and a recording opened in
    // another zone shows other hours.
    return QDateTime::fromMSecsSinceEpoch(wallMs).toString(QStringLiteral("HH:mm:ss.zzz"));
}

} // namespace Project2::Trends

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/BatchResultText.h"

#include "texts/SettingCaptions.h"
#include "ui/tools/FrameDecoding.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace Project2::BatchResultText {

namespace {

struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BatchResultText)
};

using Outcome = BallastResult::Outcome;
using Step = BallastResult::Step;
using WriteOutcome = Backup::WriteResult::Outcome;

QString why(const RequestOutcome &request)
{
    switch (request.result) {
    case RequestOutcome::Result::Refused:
        return request.exceptionCode != 0
                   ? Text::tr("аппарат отказал (исключение %1)").arg(request.exceptionCode)
                   : Text::tr("аппарат не принял код доступа");
    case RequestOutcome::Result::NotConnected:
        return Text::tr("порт закрыт");
    case RequestOutcome::Result::Stopped:
        return Text::tr("остановлено");
    case RequestOutcome::Result::LineFault:
        // Busy, a device failure, a gateway's answer: it answered, but not this time.
        if (const auto code = static_cast<std::uint8_t>(request.exceptionCode); code != 0)
            return Text::tr("аппарат не выполнил запрос сейчас (исключение %1)")
                .arg(FrameDecoding::exceptionText(code));
        break;
    case RequestOutcome::Result::Done:
        break;
    }
    return Text::tr("нет ответа или ответ искажен");
}

QString lampTime(const std::pair<std::uint16_t, std::uint16_t> &t)
{
    return Text::tr("%1 ч %2 мин").arg(t.first).arg(t.second);
}

QString settingValue(const Backup::StoredSetting &s, std::optional<std::uint16_t> raw)
{
    return raw ? SettingCaptions::value(s, *raw, QLocale()) : QStringLiteral("—");
}

QString differenceList(const std::vector<Backup::ComparedSetting> &rows)
{
    QStringList items;
    for (const Backup::ComparedSetting &d : rows)
        items << Text::tr("%1: в аппарате %2, в файле %3")
                     .arg(SettingCaptions::name(*d.setting), settingValue(*d.setting, d.device),
                          settingValue(*d.setting, d.file));
    return items.join(QStringLiteral("; "));
}

// What a restore changed: each setting's value before and the value it took.
QString changedList(const BallastResult &r)
{
    QStringList items;
    for (const Backup::ComparedSetting &d : r.differences)
        items << Text::tr("%1: было %2, стало %3")
                     .arg(SettingCaptions::name(*d.setting), settingValue(*d.setting, d.device),
                          settingValue(*d.setting, d.file));
    return items.join(QStringLiteral("; "));
}

QString skippedText(const Backup::SkippedSetting &s)
{
    const QString name = SettingCaptions::name(*s.setting);
    switch (s.reason) {
    case Backup::SkipReason::OwnCalibration:
        return Text::tr("%1: пропущено, калибровка у каждого аппарата своя и из файла не "
                        "переносится")
            .arg(name);
    case Backup::SkipReason::Level:
        break;
    }
    return Text::tr("%1: пропущено, изменяется только в %2")
        .arg(name, SettingCaptions::levelName(s.required));
}

std::size_t took(const BallastResult &r)
{
    return static_cast<std::size_t>(
        std::count_if(r.writes.begin(), r.writes.end(),
                      [](const auto &w) { return w.outcome == WriteOutcome::Took; }));
}

QString writeProblems(const BallastResult &r)
{
    QStringList items;
    for (const Backup::WriteResult &w : r.writes) {
        const QString caption = SettingCaptions::name(*w.setting);
        switch (w.outcome) {
        case WriteOutcome::Took:
            break;
        case WriteOutcome::Changed:
            items << Text::tr("%1: записано %2, аппарат держит %3")
                         .arg(caption, settingValue(*w.setting, w.value),
                              settingValue(*w.setting, w.readBack));
            break;
        case WriteOutcome::Refused:
            items << Text::tr("%1: аппарат отказал (исключение %2)")
                         .arg(caption)
                         .arg(w.exceptionCode);
            break;
        case WriteOutcome::NotWritten:
            items << Text::tr("%1: не записано").arg(caption);
            break;
        case WriteOutcome::Unconfirmed:
            items << Text::tr("%1: записано, но не прочитано обратно").arg(caption);
            break;
        case WriteOutcome::NotAttempted:
            items << Text::tr("%1: не записывалось").arg(caption);
            break;
        }
    }
    for (const Backup::SkippedSetting &s : r.skipped)
        items << skippedText(s);
    return items.join(QStringLiteral("; "));
}

QString failure(Kind kind, const BallastResult &r)
{
    const QString notDone = kind == Kind::Backup    ? Text::tr("Не сохранено")
                            : kind == Kind::Compare ? Text::tr("Не сравнено")
                            : kind == Kind::Restore ? Text::tr("Не записано")
                                                    : Text::tr("Не сброшено");
    switch (r.step) {
    case Step::WriteFile:
        return Text::tr("%1: файл не записан").arg(notDone);
    case Step::FileValues:
        return Text::tr("%1: в файле значения вне допустимых пределов").arg(notDone);
    case Step::Login:
        return Text::tr("%1: сервисный режим не получен, %2").arg(notDone, why(r.request));
    case Step::Save:
        if (r.save && r.save->refusal == SaveOutcome::Refusal::SharedLine)
            return Text::tr("Записано, но не сохранено: настройки связи в аппарате не совпадают "
                            "с линией, сохранение увело бы его с общей линии");
        return Text::tr("Записано, но не сохранено: %1").arg(why(r.request));
    case Step::Logout:
        return Text::tr("Выполнено, но сервисный режим не снят: %1").arg(why(r.request));
    case Step::Write:
        if (kind == Kind::Restore)
            return Text::tr("Связь прервалась: записано %1 из %2")
                .arg(took(r))
                .arg(r.writes.size());
        break;
    case Step::ReadBack:
        return Text::tr("Команда отправлена, наработка не прочитана: %1").arg(why(r.request));
    case Step::Read:
    case Step::None:
        break;
    }
    return Text::tr("%1: %2").arg(notDone, why(r.request));
}

QString done(Kind kind, const BallastResult &r)
{
    switch (kind) {
    case Kind::Backup:
        return Text::tr("Сохранено");
    case Kind::Compare:
        return Text::tr("Совпадает с файлом");
    case Kind::Restore:
        return r.writes.empty() ? Text::tr("Уже совпадает с файлом")
                                : Text::tr("Записано и сохранено: %1").arg(r.writes.size());
    case Kind::LampReset:
        return Text::tr("Ресурс лампы сброшен");
    }
    return {};
}

QString differs(Kind kind, const BallastResult &r)
{
    switch (kind) {
    case Kind::Compare:
        return Text::tr("Отличается: %1 из %2")
            .arg(r.differences.size())
            .arg(Backup::Settings().size() - 1);
    case Kind::Restore:
        return Text::tr("Записано не все: %1 из %2")
            .arg(took(r))
            .arg(r.writes.size() + r.skipped.size());
    case Kind::LampReset:
        return Text::tr("Команда принята, наработка %1")
            .arg(r.lampTimeAfter ? lampTime(*r.lampTimeAfter) : QStringLiteral("—"));
    case Kind::Backup:
        break;
    }
    return {};
}

} // namespace

QString title(Kind kind)
{
    switch (kind) {
    case Kind::Backup:
        return Text::tr("Сохранение настроек аппаратов");
    case Kind::Compare:
        return Text::tr("Сравнение аппаратов с файлом");
    case Kind::Restore:
        return Text::tr("Запись файла настроек в аппараты");
    case Kind::LampReset:
        return Text::tr("Сброс ресурса ламп");
    }
    return {};
}

QString result(Kind kind, const BallastResult &r, bool lineClosed)
{
    switch (r.outcome) {
    case Outcome::Done:
        return done(kind, r);
    case Outcome::Differs:
        return differs(kind, r);
    case Outcome::OtherType:
        return Text::tr("Другой тип аппарата: не тронут");
    case Outcome::Failed:
        return failure(kind, r);
    case Outcome::Stopped:
        return kind == Kind::Restore && !r.writes.empty()
                   ? Text::tr("Остановлено: записано %1 из %2, не сохранено")
                         .arg(took(r))
                         .arg(r.writes.size())
                   : Text::tr("Остановлено, не выполнено");
    case Outcome::NotAttempted:
        return lineClosed ? Text::tr("Не выполнено: порт закрыт")
                          : Text::tr("Не выполнено: работа отменена");
    }
    return {};
}

QString details(Kind kind, const BallastResult &r)
{
    switch (kind) {
    case Kind::Backup:
        return r.path.empty() ? QString()
                              : Text::tr("%1 настроек, файл %2")
                                    .arg(r.settings)
                                    .arg(QFileInfo(QString::fromStdString(r.path)).fileName());
    case Kind::Compare:
        return r.outcome == Outcome::OtherType ? QString::fromStdString(r.deviceType)
                                               : differenceList(r.differences);
    case Kind::Restore:
        return r.outcome == Outcome::Done ? changedList(r) : writeProblems(r);
    case Kind::LampReset:
        return r.lampTimeBefore ? Text::tr("было %1").arg(lampTime(*r.lampTimeBefore)) : QString();
    }
    return {};
}

QString summary(Kind kind, const BatchReport &report, bool running)
{
    const QString counts =
        (kind == Kind::Compare
             ? Text::tr("совпадает: %1, отличается: %2, не выполнено: %3, не тронуто: %4")
             : Text::tr("выполнено: %1, отличается: %2, не выполнено: %3, не тронуто: %4"))
            .arg(report.count(Outcome::Done))
            .arg(report.count(Outcome::Differs))
            .arg(report.count(Outcome::Failed) + report.count(Outcome::OtherType) +
                 report.count(Outcome::Stopped))
            .arg(report.count(Outcome::NotAttempted));
    QString state = running             ? Text::tr("Идет работа")
                    : report.lineClosed ? Text::tr("Прервано: порт закрыт")
                    : report.cancelled  ? Text::tr("Отменено")
                                        : Text::tr("Готово");
    QString text = Text::tr("%1 — %2").arg(state, counts);
    if (kind == Kind::Restore)
        text += Text::tr(". Настройки связи аппаратов не менялись");
    return text;
}

Tone tone(const BallastResult &r)
{
    switch (r.outcome) {
    case Outcome::Done:
        return Tone::Good;
    case Outcome::Differs:
        return Tone::Notice;
    case Outcome::OtherType:
    case Outcome::Failed:
    case Outcome::Stopped:
        return Tone::Bad;
    case Outcome::NotAttempted:
        break;
    }
    return Tone::Neutral;
}

} // namespace Project2::BatchResultText

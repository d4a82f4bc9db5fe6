// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/DisplayFormat.h"

#include "model/RegisterMap.h"

#include <QCoreApplication>
#include <QPalette>

#include <algorithm>

namespace Project2::DisplayFormat {

namespace {
// The context of this file's texts in the translations; the Russian texts are their source.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(DisplayFormat)
};
} // namespace

LinkCondition linkCondition(bool connected, bool connectStatus)
{
    if (!connected)
        return LinkCondition::PortClosed;
    return connectStatus ? LinkCondition::LinkGood : LinkCondition::LinkLost;
}

LinkCondition linkCondition(const VexoModbusClass &link)
{
    return linkCondition(link.Connected(), link.bConnectStatus.load());
}

QColor colourOf(TextColour colour, const QPalette &desktop)
{
    switch (colour) {
    case TextColour::DesktopText:
        return desktop.color(QPalette::Active, QPalette::WindowText);
    case TextColour::Red:
        return QColor(255, 0, 0);
    case TextColour::DarkRed:
        return QColor(139, 0, 0);
    case TextColour::DarkBlue:
        return QColor(0, 0, 139);
    case TextColour::Green:
        return QColor(0, 128, 0);
    case TextColour::DarkGray:
        return QColor(169, 169, 169);
    case TextColour::Navy:
        return QColor(0, 0, 128);
    }
    return {};
}

// ---- numbers ---------------------------------------------------------------------------------

QString unsignedText(std::uint16_t value)
{
    return QString::number(value);
}

QString signedText(std::uint16_t value)
{
    return QString::number(static_cast<std::int16_t>(value));
}

QString amperesText(std::uint16_t milliamperes, const QLocale &locale)
{
    // In whole hundredths, so a value such as 995 mA cannot land a hair below the half through a
    // binary fraction. The value is never negative: away from zero is simply up.
    const int hundredths = (milliamperes + 5) / 10;
    return QString::number(hundredths / 100) + locale.decimalPoint() +
           QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString percentText(std::uint16_t value)
{
    return QString::number(value) + u'%';
}

int percentBarPosition(std::uint16_t value)
{
    return std::clamp<int>(value, 75, 100);
}

QString timeText(std::uint16_t hours, std::uint16_t minutes)
{
    //: Operating time: hours, then minutes with two digits ("12ч : 05м").
    return Text::tr("%1ч : %2м").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
}

// ---- operating state -------------------------------------------------------------------------

namespace {
struct StateRow
{
    const char *text;
    TextColour colour;
};

// Index = state code = picture. Waiting for mains and the two faults are red, a burning lamp is
// green, every step on the way is dark blue.
constexpr std::array<StateRow, StateCount> StateTable{{
    {QT_TRANSLATE_NOOP("DisplayFormat", "Ожидание установления напряжения сети"), TextColour::Red},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Выключено"), TextColour::DarkBlue},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Ожидание паузы перед запуском"), TextColour::DarkBlue},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Подготовка к запуску лампы"), TextColour::DarkBlue},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Прогрев электродов лампы"), TextColour::DarkBlue},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Поджиг лампы"), TextColour::DarkBlue},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Удержание разряда в лампе"), TextColour::DarkBlue},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Работа лампы"), TextColour::Green},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Критическая ошибка"), TextColour::Red},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Перегрев аппарата"), TextColour::Red},
    {QT_TRANSLATE_NOOP("DisplayFormat",
                       "Проверка утечки с кабеля лампы на землю и/или другие цепи"),
     TextColour::DarkBlue},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Включение реле по сети"), TextColour::DarkBlue},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Проверка утечки внутри кабеля лампы"),
     TextColour::DarkBlue},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Включение реле в цепи лампы"), TextColour::DarkBlue},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Проверка целостности электродов лампы"),
     TextColour::DarkBlue},
    {QT_TRANSLATE_NOOP("DisplayFormat", "Выключение реле в цепи лампы"), TextColour::DarkBlue},
}};
} // namespace

std::optional<StateLook> systemStateLook(LinkCondition link, std::optional<std::uint16_t> code)
{
    switch (link) {
    case LinkCondition::PortClosed:
        return StateLook{Text::tr("Соединение не создано"), TextColour::DesktopText,
                         PortClosedPicture};
    case LinkCondition::LinkLost:
        return StateLook{Text::tr("Нет связи с VEXO"), TextColour::Red, LinkLostPicture};
    case LinkCondition::LinkGood:
        break;
    }
    // A code from newer firmware, or none yet: what the area shows is still the best guess.
    if (!code || *code >= StateCount)
        return std::nullopt;
    const StateRow &row = StateTable[*code];
    return StateLook{Text::tr(row.text), row.colour, *code};
}

// ---- measured values -------------------------------------------------------------------------

const std::array<MeasuredValue, 8> &measuredValues()
{
    // The time before start ends in a Latin "c"; the current in a Cyrillic "А"; the temperature
    // in an apostrophe and a Latin "C". Each unit is translated where it is shown.
    static const std::array<MeasuredValue, 8> table{{
        {"textBoxVoltage", &ACVoltage_V, NumberFormat::Unsigned,
         QT_TRANSLATE_NOOP("DisplayFormat", " В")},
        {"textBoxPower", &LoadACPower_Wt, NumberFormat::Unsigned,
         QT_TRANSLATE_NOOP("DisplayFormat", " Вт")},
        {"textBoxLampCurrent", &LampCurrent_mA, NumberFormat::Amperes,
         QT_TRANSLATE_NOOP("DisplayFormat", " А")},
        {"textBoxTemperature", &Temperature_Deg, NumberFormat::Signed, " 'C"},
        {"textBoxTimeBeforStart", &TimeBeforStart_Sec, NumberFormat::Unsigned,
         QT_TRANSLATE_NOOP("DisplayFormat", " c")},
        {"textBoxFreqCathodes", &CathodesFrequency_kHz, NumberFormat::Unsigned,
         QT_TRANSLATE_NOOP("DisplayFormat", " кГц")},
        {"textBoxFreqLamp", &DischargeFrequency_kHz, NumberFormat::Unsigned,
         QT_TRANSLATE_NOOP("DisplayFormat", " кГц")},
        {"textBoxUARTErrors", &UartErrors_Pcs, NumberFormat::Unsigned, ""},
    }};
    return table;
}

QString measuredText(const MeasuredValue &value, std::uint16_t raw, const QLocale &locale)
{
    QString number;
    switch (value.format) {
    case NumberFormat::Unsigned:
        number = unsignedText(raw);
        break;
    case NumberFormat::Signed:
        number = signedText(raw);
        break;
    case NumberFormat::Amperes:
        number = amperesText(raw, locale);
        break;
    }
    return number + (*value.suffix ? Text::tr(value.suffix) : QString());
}

// ---- error flags -----------------------------------------------------------------------------

std::optional<FlagLook> errorFlagLook(LinkCondition link, std::optional<FlagWords> words, int bit)
{
    switch (link) {
    case LinkCondition::PortClosed:
        // The disabled group already greys the box; its own enabled state is left for later.
        return FlagLook{TextColour::DarkGray, Qt::Unchecked, std::nullopt};
    case LinkCondition::LinkLost:
        return FlagLook{TextColour::DarkGray, Qt::Unchecked, false};
    case LinkCondition::LinkGood:
        break;
    }
    if (!words)
        return std::nullopt;
    const auto mask = static_cast<std::uint16_t>(1u << bit);
    // A flag that is set shows the third state; its colour says whether it is set now or was
    // only captured. The fully checked state would hide that difference, so it is never used.
    if (words->current & mask)
        return FlagLook{TextColour::DarkRed, Qt::PartiallyChecked, true};
    if (words->captured & mask)
        return FlagLook{TextColour::DesktopText, Qt::PartiallyChecked, true};
    return FlagLook{TextColour::DarkGray, Qt::Unchecked, true};
}

// ---- operating time and marks ----------------------------------------------------------------

MarkLook operatingTimeLook(std::uint16_t hours, std::uint16_t minutes)
{
    return MarkLook{timeText(hours, minutes), std::nullopt};
}

MarkLook maxTemperatureLook(std::uint16_t degrees, std::uint16_t hours, std::uint16_t minutes)
{
    return MarkLook{QString::number(degrees) + QStringLiteral("`C (") + timeText(hours, minutes) +
                        u')',
                    degrees >= HotTemperatureMark ? TextColour::DarkRed : TextColour::DesktopText};
}

MarkLook maxVoltageLook(std::uint16_t volts, std::uint16_t hours, std::uint16_t minutes)
{
    //: The highest mains voltage and when it was seen: "290В (12ч : 05м)".
    return MarkLook{Text::tr("%1В (%2)").arg(volts).arg(timeText(hours, minutes)),
                    volts >= HighVoltageMark ? TextColour::DarkRed : TextColour::DesktopText};
}

MarkLook leakageLook(std::uint16_t hours, std::uint16_t minutes)
{
    const bool found = hours > 0 || minutes > 0;
    return MarkLook{timeText(hours, minutes),
                    found ? TextColour::DarkRed : TextColour::DesktopText};
}

} // namespace Project2::DisplayFormat

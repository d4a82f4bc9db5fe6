// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/SettingCaptions.h"

#include <QCoreApplication>

#include <algorithm>
#include <string_view>
#include <utility>

namespace Project2::SettingCaptions {

namespace {

// The context of this file's texts in the translations.
struct Text
{
    // The class name given here is the lookup context, so it has to equal the first argument of
    // each QT_TRANSLATE_NOOP below; with a different name tr would find no translation and return
    // the Russian source text.
    Q_DECLARE_TR_FUNCTIONS(SettingCaptions)
};

// One row of the caption table. It holds plain literals that are only marked for translation; the
// accessors pass them through Text::tr at call time, so the constexpr table needs no language when
// it is built.
struct Caption
{
    // Key compared with StoredSetting::name character by character, case included.
    const char *name;
    // Rows of one group must repeat this text exactly, double spaces included: groupedOrder
    // compares the text, so a row differing by one space would form a group of its own.
    const char *group;
    const char *caption;
};

// The texts of the form's own group boxes and labels, without the labels' closing colons. The
// start-mode selector and the after-power-up button have no label of their own in the form.
constexpr Caption Captions[] = {
    {"DeviceModbusAddress", QT_TRANSLATE_NOOP("SettingCaptions", "Настройки Modbus"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Адрес Modbus")},
    {"DeviceModbusBaudRate", QT_TRANSLATE_NOOP("SettingCaptions", "Настройки Modbus"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Бит/с")},
    {"DeviceModbusParity", QT_TRANSLATE_NOOP("SettingCaptions", "Настройки Modbus"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Четность")},
    {"DeviceModbusStopBits", QT_TRANSLATE_NOOP("SettingCaptions", "Настройки Modbus"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Стоп")},
    {"NominalLampPower_Wt", QT_TRANSLATE_NOOP("SettingCaptions", "Основные параметры лампы"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Номинальная мощность [Вт]")},
    {"AfterPowerUpTimeBeforStart_Sec",
     QT_TRANSLATE_NOOP("SettingCaptions", "Параметры запуска после подачи питания"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Пауза [с]")},
    {"HeatingLamp_Prc", QT_TRANSLATE_NOOP("SettingCaptions", "Прогрев лампы после поджига"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Уровень тока (мощности) [%]")},
    {"HeatingLampTime_Sec", QT_TRANSLATE_NOOP("SettingCaptions", "Прогрев лампы после поджига"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Время прогрева [с]")},
    {"ACVoltageCalibrateCoefficient", QT_TRANSLATE_NOOP("SettingCaptions", "Калибровка"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Напряж. сети")},
    {"ACLoadPowerCalibrateCoefficient", QT_TRANSLATE_NOOP("SettingCaptions", "Калибровка"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Мощн. потр.")},
    {"HeatingCathodesTime_Sec",
     QT_TRANSLATE_NOOP("SettingCaptions", "Предварит.  прогрев электродов"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Время прогрева [с]")},
    {"LampStartMode",
     QT_TRANSLATE_NOOP("SettingCaptions", "Параметры запуска после подачи питания"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Режим запуска")},
    {"AfterPowerUpSwitchOnOff",
     QT_TRANSLATE_NOOP("SettingCaptions", "Параметры запуска после подачи питания"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Включение после подачи питания")},
    {"AfterPowerUpSetPower_Prc",
     QT_TRANSLATE_NOOP("SettingCaptions", "Параметры запуска после подачи питания"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Уровень тока (мощности) [%]")},
    {"DeviceModbusAutoOffTimeIfDisconnected_Sec",
     QT_TRANSLATE_NOOP("SettingCaptions", "Настройки Modbus"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Автовыкл. Таймаут [с]")},
    {"LampStabMode", QT_TRANSLATE_NOOP("SettingCaptions", "Основные параметры лампы"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Режим стабилизации")},
    {"NominalLampCurrent_mA", QT_TRANSLATE_NOOP("SettingCaptions", "Основные параметры лампы"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Номинальный ток [А]")},
    {"HeatingCathodesCurrent_mA",
     QT_TRANSLATE_NOOP("SettingCaptions", "Предварит.  прогрев электродов"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Ток прогрева [А]")},
    {"LampCurrentCalibrateCoefficient", QT_TRANSLATE_NOOP("SettingCaptions", "Калибровка"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Ток лампы")},
    {"LeakageFromLampCableProtection_OnOff",
     QT_TRANSLATE_NOOP("SettingCaptions", "Защитные функции"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Защита от утечки с кабеля лампы")},
    {"LeakageInLampCableProtection_OnOff", QT_TRANSLATE_NOOP("SettingCaptions", "Защитные функции"),
     QT_TRANSLATE_NOOP("SettingCaptions", "Защита от утечки внутри  кабеля лампы")},
};

// The calibration coefficients by their own names.
constexpr std::pair<const char *, const char *> CoefficientNames[] = {
    {"ACVoltageCalibrateCoefficient",
     QT_TRANSLATE_NOOP("SettingCaptions", "Калибровка напряжения сети")},
    {"ACLoadPowerCalibrateCoefficient",
     QT_TRANSLATE_NOOP("SettingCaptions", "Калибровка потребляемой мощности")},
    {"LampCurrentCalibrateCoefficient",
     QT_TRANSLATE_NOOP("SettingCaptions", "Калибровка тока лампы")},
};

// Linear search by name, first match wins. The result points into the static table, so it stays
// valid and nobody frees it; nullptr means the setting has no row, and each caller supplies its
// own fallback.
const Caption *find(const Backup::StoredSetting &setting)
{
    // Bound by reference, so the address returned is the table row's and not that of a loop copy.
    for (const Caption &c : Captions)
        if (std::string_view(c.name) == setting.name)
            return &c;
    return nullptr;
}

// The texts under the start-mode selector's picture.
QString startMode(std::uint16_t raw)
{
    // The tests run upwards and each relies on the ones before it: 0, then 1 to 3, then 4 to 6,
    // then 7. A raw 5 fails the first two and reads as heating followed by switching off.
    if (raw == 0)
        return Text::tr("Прогрев -> Поджиг -> Работа");
    if (raw <= 3)
        return Text::tr("Прогрев -> Поджиг -> Выключение");
    if (raw <= 6)
        return Text::tr("Прогрев  -> Выключение");
    if (raw == 7)
        return Text::tr("Запуск запрещен");
    // A code above 7 has no words, so the number itself is shown: 9 gives "9".
    return QString::number(raw);
}

} // namespace

// Empty for a setting without a row, where caption falls back to the catalog name instead.
QString group(const Backup::StoredSetting &setting)
{
    const Caption *c = find(setting);
    return c ? Text::tr(c->group) : QString();
}

QString caption(const Backup::StoredSetting &setting)
{
    const Caption *c = find(setting);
    return c ? Text::tr(c->caption) : QString::fromLatin1(setting.name);
}

// Looks in the short coefficient list first and otherwise defers to caption, so LampStartMode
// comes out as its form caption, and a setting in neither table as its catalog name.
QString name(const Backup::StoredSetting &setting)
{
    for (const auto &[key, text] : CoefficientNames)
        if (std::string_view(key) == setting.name)
            return Text::tr(text);
    return caption(setting);
}

// Two passes: the first collects the distinct groups in order of appearance, the second walks the
// whole catalog once per group. Settings in groups A, B, A give the groups A, B and the order 0,
// 2, 1. Each index appears exactly once, and inside a group the catalog order is kept.
std::vector<std::size_t> groupedOrder()
{
    const auto &settings = Backup::Settings();
    std::vector<const char *> groups;
    for (const Backup::StoredSetting &s : settings) {
        const Caption *c = find(s);
        // Settings without a row share the empty group name, so they are listed together where the
        // first of them occurs and are not dropped.
        const char *g = c ? c->group : "";
        // The text is compared, not the pointer, since equal literals in different rows need not
        // share an address.
        if (std::find_if(groups.begin(), groups.end(), [&](const char *other) {
                return std::string_view(other) == g;
            }) == groups.end())
            groups.push_back(g);
    }
    std::vector<std::size_t> order;
    for (const char *g : groups)
        for (std::size_t i = 0; i < settings.size(); ++i) {
            const Caption *c = find(settings[i]);
            // The fallback must be the same empty text as in the first pass; otherwise a setting
            // without a row would match no group and vanish from the order.
            if (std::string_view(c ? c->group : "") == g)
                order.push_back(i);
        }
    return order;
}

// The two mode settings are picked by name before the kind is looked at, so their words win
// whatever kind the catalog gives them.
QString value(const Backup::StoredSetting &setting, std::uint16_t raw, const QLocale &locale)
{
    const std::string_view name = setting.name;
    if (name == "LampStartMode")
        return startMode(raw);
    // Any raw value other than 0 reads as current stabilisation.
    if (name == "LampStabMode")
        return raw == 0 ? Text::tr("Мощн.") : Text::tr("Ток");
    // Integer division cuts and does not round: 1290 mA gives 1290 / 1000 = 1 and 290 / 100 = 2,
    // so "1,2" with a comma separator. A raw value below 100 shows as zero.
    if (setting.kind == Backup::ValueKind::Milliamp)
        // One decimal, cut as the form's current boxes show it, with the user's separator.
        return locale.toString(raw / 1000) + locale.decimalPoint() +
               QString::number(raw % 1000 / 100);
    return QString::fromStdString(Backup::EngineeringText(setting, raw));
}

// The words are in the Russian prepositional case, to stand inside a sentence after «в», not as a
// heading.
QString levelName(Backup::Level level)
{
    switch (level) {
    case Backup::Level::Normal:
        return Text::tr("обычном режиме");
    case Backup::Level::Service:
        return Text::tr("сервисном режиме");
    case Backup::Level::SuperService:
        return Text::tr("суперсервисном режиме");
    }
    // Reached only by a value outside the three levels; the text is then empty.
    return {};
}

} // namespace Project2::SettingCaptions

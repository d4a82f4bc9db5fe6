// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/trends/TrendSeries.h"

#include "texts/DisplayFormat.h"

#include <QCoreApplication>
#include <QPalette>

#include <algorithm>
#include <array>
#include <cmath>

namespace Project2::Trends {

namespace {

// The context of this file's texts in the translations.
struct Text
{
    // Gives tr() the context "Trends". The QT_TRANSLATE_NOOP in flagName must name the same one,
    // or its text would not be found.
    Q_DECLARE_TR_FUNCTIONS(Trends)
};

} // namespace

// Built on the first call and kept, so the texts stay in the language that was active then. The
// positions of groups and series serve as indices in TrendPlot and in the series menu.
const std::vector<PlotGroup> &plotGroups()
{
    using Record::S;
    static const std::vector<PlotGroup> groups{
        {Text::tr("Напряжение сети, В"),
         {{S::ACVoltage_V, 1, QColor(0, 0, 139), Text::tr("Напряжение сети"), Text::tr("В")}},
         20},
        {Text::tr("Мощность, Вт"),
         {{S::LoadACPower_Wt, 1, QColor(139, 0, 0), Text::tr("Мощность"), Text::tr("Вт")}},
         20},
        {Text::tr("Ток лампы, А"),
         {{S::LampCurrent_mA, 0.001, QColor(0, 128, 0), Text::tr("Ток лампы"), Text::tr("А")}},
         0.2},
        {Text::tr("Температура, °C"),
         {{S::Temperature_Deg, 1, QColor(205, 92, 92), Text::tr("Температура"), Text::tr("°C")}},
         5},
        {Text::tr("Частота, кГц"),
         {{S::DischargeFrequency_kHz, 1, QColor(25, 25, 112), Text::tr("Частота (разряд)"),
           Text::tr("кГц")},
          {S::CathodesFrequency_kHz, 1, QColor(255, 140, 0), Text::tr("Частота (катоды)"),
           Text::tr("кГц")}},
         5},
        {Text::tr("Уровень, %"),
         {{S::OnLineSetPower_Prc, 1, QColor(0, 0, 128), Text::tr("Уровень лампы"), Text::tr("%")}},
         10},
    };
    return groups;
}

std::pair<double, double> axisRange(double low, double high, double minimumSpan)
{
    const double pad = high > low ? (high - low) * 0.08 : std::max(std::abs(high) * 0.05, 1.0);
    double from = low - pad;
    double to = high + pad;
    if (to - from < minimumSpan) {
        const double middle = (low + high) / 2;
        from = middle - minimumSpan / 2;
        to = middle + minimumSpan / 2;
    }
    return {from, to};
}

QString stateText(int code)
{
    // Tested before the cast below, which would turn −1 into 65535.
    if (code < 0)
        return Text::tr("Нет данных");
    const auto look = DisplayFormat::systemStateLook(DisplayFormat::LinkCondition::LinkGood,
                                                     static_cast<std::uint16_t>(code));
    return look ? look->text : Text::tr("Состояние %1").arg(code);
}

// The state area's colours, lightened for a band the lines are read against.
QColor stateColour(int code)
{
    if (code < 0)
        return QColor(192, 192, 192);
    const auto look = DisplayFormat::systemStateLook(DisplayFormat::LinkCondition::LinkGood,
                                                     static_cast<std::uint16_t>(code));
    if (!look)
        return QColor(169, 169, 169);
    // Dark blue lends only its hue; saturation (90 to 209) and brightness (200 to 249) come from
    // the code. Code 3 gives 201 and 239, code 4 gives 118 and 202.
    const QColor base = DisplayFormat::colourOf(look->colour, QPalette());
    // The dark-blue steps of the start differ in lightness so that each shows as its own.
    if (look->colour == DisplayFormat::TextColour::DarkBlue)
        return QColor::fromHsv(base.hue(), 90 + (code * 37) % 120, 200 + (code * 13) % 50);
    return base.lighter(130);
}

QString flagName(int bit)
{
    // The position is the bit number, so the order must not change.
    static const std::array<const char *, 16> names{
        "ACU_MIN",    "ACU_MAX",     "ACU",          "DISCH_IGN",
        "LAMP_BRC",   "LAMP_SHC",    "LEAKAGE",      "INVERTOR",
        "LAMP_DIODE", "LAMP_STAB",   "OVERHEAT",     "CAT_HEAT",
        "HW_EEPROM",  "DATA_EEPROM", "MB_CON_BREAK", QT_TRANSLATE_NOOP("Trends", "Резерв")};
    // The range check comes first, since a negative bit cast to size_t would index far past the
    // array. Other bits show as their plain number.
    return bit >= 0 && bit < 16 ? Text::tr(names[static_cast<std::size_t>(bit)])
                                : QString::number(bit);
}

} // namespace Project2::Trends

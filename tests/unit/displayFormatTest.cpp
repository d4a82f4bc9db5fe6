// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/DisplayFormat.h"

#include "model/RegisterMap.h"

#include <gtest/gtest.h>

#include <QPalette>

using namespace Project2;
using namespace Project2::DisplayFormat;

namespace {

// Finds the row by the address of the cell object, so callers must pass the register map's own
// cell; a copy with the same register number would not match. A cell without a row throws, which
// fails the test that asked for it.
const MeasuredValue &measuredRow(const VexoDataClass &cell)
{
    for (const MeasuredValue &row : measuredValues())
        if (row.cell == &cell)
            return row;
    throw std::logic_error("no box shows this cell");
}

} // namespace

// The first argument says whether the port is open, the second is the flag left by the exchange
// pass. The flag matters only while the port is open.
TEST(DisplayFormat, LinkConditionFollowsThePortFirst)
{
    EXPECT_EQ(linkCondition(false, false), LinkCondition::PortClosed);
    // A pass flag that has not yet caught up with a closed port does not make the link good.
    EXPECT_EQ(linkCondition(false, true), LinkCondition::PortClosed);
    EXPECT_EQ(linkCondition(true, false), LinkCondition::LinkLost);
    EXPECT_EQ(linkCondition(true, true), LinkCondition::LinkGood);
}

TEST(DisplayFormat, SystemStateLook)
{
    // An empty code means the state register has no value. An empty look means the display stays
    // as it is, which differs from a look with empty text.
    struct Case
    {
        LinkCondition link;
        std::optional<std::uint16_t> code;
        std::optional<StateLook> look;
    };
    const auto look = [](const char16_t *text, TextColour colour, int picture) {
        return std::optional<StateLook>(StateLook{QString::fromUtf16(text), colour, picture});
    };
    // With a good link the picture number equals the state code, 0 to 15. Pictures 16 and 17
    // belong to the lost link and the closed port, so code 16 must not be taken as a picture
    // number.
    const Case cases[] = {
        {LinkCondition::LinkGood, 0,
         look(u"Ожидание установления напряжения сети", TextColour::Red, 0)},
        {LinkCondition::LinkGood, 1, look(u"Выключено", TextColour::DarkBlue, 1)},
        {LinkCondition::LinkGood, 4, look(u"Прогрев электродов лампы", TextColour::DarkBlue, 4)},
        {LinkCondition::LinkGood, 7, look(u"Работа лампы", TextColour::Green, 7)},
        {LinkCondition::LinkGood, 8, look(u"Критическая ошибка", TextColour::Red, 8)},
        {LinkCondition::LinkGood, 9, look(u"Перегрев аппарата", TextColour::Red, 9)},
        {LinkCondition::LinkGood, 10,
         look(u"Проверка утечки с кабеля лампы на землю и/или другие цепи", TextColour::DarkBlue,
              10)},
        {LinkCondition::LinkGood, 15,
         look(u"Выключение реле в цепи лампы", TextColour::DarkBlue, 15)},
        // Unknown codes and a missing value keep what is shown.
        {LinkCondition::LinkGood, 16, std::nullopt},
        {LinkCondition::LinkGood, 0xFFFF, std::nullopt},
        {LinkCondition::LinkGood, std::nullopt, std::nullopt},
        // The link decides before the code does.
        {LinkCondition::LinkLost, 7, look(u"Нет связи с VEXO", TextColour::Red, 16)},
        {LinkCondition::LinkLost, std::nullopt, look(u"Нет связи с VEXO", TextColour::Red, 16)},
        {LinkCondition::PortClosed, 7, look(u"Соединение не создано", TextColour::DesktopText, 17)},
        {LinkCondition::PortClosed, std::nullopt,
         look(u"Соединение не создано", TextColour::DesktopText, 17)},
    };
    for (const Case &c : cases) {
        const auto got = systemStateLook(c.link, c.code);
        // Stops the test on a mismatch, so the expected look can be dereferenced below whenever
        // there is an actual one.
        ASSERT_EQ(got.has_value(), c.look.has_value()) << "code " << c.code.value_or(-1);
        if (got) {
            EXPECT_EQ(*got, *c.look) << got->text.toStdString();
        }
    }
}

TEST(DisplayFormat, MeasuredValueTexts)
{
    // The C locale fixes the decimal separator, so the expected texts do not depend on the
    // machine's settings.
    const QLocale c = QLocale::c();
    struct Case
    {
        // Must stay a reference: measuredRow compares addresses and would not find a copy.
        const VexoDataClass &cell;
        std::uint16_t raw;
        const char16_t *text;
    };
    // The same kind of raw word is read by the rules of its row. Temperature is signed, so 0xFFFB
    // gives 65531 - 65536 = -5, while voltage is unsigned and shows 65535 as it is. Lamp current
    // is converted from milliamperes to amperes with two decimals.
    const Case cases[] = {
        {ACVoltage_V, 230, u"230 В"},
        {ACVoltage_V, 65535, u"65535 В"},
        {LoadACPower_Wt, 1500, u"1500 Вт"}, // no digit grouping
        {Temperature_Deg, 0xFFFB, u"-5 'C"},
        {Temperature_Deg, 0x8000, u"-32768 'C"},
        {Temperature_Deg, 41, u"41 'C"},
        {TimeBeforStart_Sec, 12, u"12 c"}, // Latin c
        {CathodesFrequency_kHz, 62, u"62 кГц"},
        {DischargeFrequency_kHz, 45, u"45 кГц"},
        {UartErrors_Pcs, 3, u"3"},
        {LampCurrent_mA, 994, u"0.99 А"}, // Cyrillic А
    };
    for (const Case &k : cases)
        EXPECT_EQ(measuredText(measuredRow(k.cell), k.raw, c), QString::fromUtf16(k.text))
            << k.cell.GetAddress() << " " << k.raw;
}

// 5 mA is 0.005 A and must give 0.01, and 12345 mA must give 12.35; rounding half to even would
// give 0.00 and 12.34. Formatting a double is no substitute either, since the double nearest to
// 1.005 lies just below it and would come out as 1.00.
TEST(DisplayFormat, AmperesRoundHalfAwayFromZeroWithTheLocaleSeparator)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QLocale c = QLocale::c();
    struct Case
    {
        std::uint16_t mA;
        const char *russian;
        const char *c;
    };
    const Case cases[] = {
        {0, "0,00", "0.00"},       {4, "0,00", "0.00"},       {5, "0,01", "0.01"},
        {994, "0,99", "0.99"},     {995, "1,00", "1.00"},     {1005, "1,01", "1.01"},
        {12345, "12,35", "12.35"}, {65535, "65,54", "65.54"},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(amperesText(k.mA, russian), QString::fromLatin1(k.russian)) << k.mA;
        EXPECT_EQ(amperesText(k.mA, c), QString::fromLatin1(k.c)) << k.mA;
    }
}

// Minutes are padded to two digits and hours are not. The two registers are shown as they come:
// 100 minutes stay 100 and are not carried into an hour.
TEST(DisplayFormat, TimeTexts)
{
    struct Case
    {
        std::uint16_t hours;
        std::uint16_t minutes;
        const char16_t *text;
    };
    const Case cases[] = {
        {0, 0, u"0ч : 00м"},   {0, 9, u"0ч : 09м"},    {3, 10, u"3ч : 10м"},
        {12, 5, u"12ч : 05м"}, {0, 100, u"0ч : 100м"}, {65535, 59, u"65535ч : 59м"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(timeText(k.hours, k.minutes), QString::fromUtf16(k.text))
            << k.hours << ":" << k.minutes;
}

TEST(DisplayFormat, MarksAndTheirThresholds)
{
    // An empty colour tells the caller to leave the label's colour alone, which is not the same as
    // asking for the desktop text colour.
    const auto mark = [](const char16_t *text, std::optional<TextColour> colour) {
        return MarkLook{QString::fromUtf16(text), colour};
    };
    constexpr auto Red = TextColour::DarkRed;
    constexpr auto Plain = TextColour::DesktopText;

    EXPECT_EQ(maxTemperatureLook(71, 12, 5), mark(u"71`C (12ч : 05м)", Plain));
    // 84 and 85 enclose the threshold: the mark turns red at 85 itself. The time in brackets has
    // no influence on the colour.
    EXPECT_EQ(maxTemperatureLook(84, 0, 0), mark(u"84`C (0ч : 00м)", Plain));
    EXPECT_EQ(maxTemperatureLook(85, 0, 0), mark(u"85`C (0ч : 00м)", Red));
    // Not read as signed: 0xFFFB is a very hot mark, not minus five.
    EXPECT_EQ(maxTemperatureLook(0xFFFB, 1, 2), mark(u"65531`C (1ч : 02м)", Red));

    EXPECT_EQ(maxVoltageLook(290, 12, 5), mark(u"290В (12ч : 05м)", Red));
    // Same pattern for the voltage, where 285 is the first red value.
    EXPECT_EQ(maxVoltageLook(284, 1, 0), mark(u"284В (1ч : 00м)", Plain));
    EXPECT_EQ(maxVoltageLook(285, 1, 0), mark(u"285В (1ч : 00м)", Red));

    // Any time other than zero is red. The case of 1 hour and 0 minutes makes sure that the hours
    // count too, not just the minutes.
    EXPECT_EQ(leakageLook(0, 0), mark(u"0ч : 00м", Plain));
    EXPECT_EQ(leakageLook(0, 1), mark(u"0ч : 01м", Red));
    EXPECT_EQ(leakageLook(1, 0), mark(u"1ч : 00м", Red));

    // Operating times never change the label's colour.
    EXPECT_EQ(operatingTimeLook(3, 10), mark(u"3ч : 10м", std::nullopt));
}

TEST(DisplayFormat, ErrorFlagLooks)
{
    constexpr auto Good = LinkCondition::LinkGood;
    // Collects the looks of all flags, so that a case also catches a bit that lights up a
    // neighbour.
    const auto bits = [](LinkCondition link, std::optional<FlagWords> words) {
        std::vector<std::optional<FlagLook>> looks;
        for (int bit = 0; bit < FlagCount; ++bit)
            looks.push_back(errorFlagLook(link, words, bit));
        return looks;
    };
    // Current and captured flags share the same check state and differ only in colour. The last
    // member is true for each look under a good link.
    const FlagLook clear{TextColour::DarkGray, Qt::Unchecked, true};
    const FlagLook current{TextColour::DarkRed, Qt::PartiallyChecked, true};
    const FlagLook captured{TextColour::DesktopText, Qt::PartiallyChecked, true};

    struct Case
    {
        FlagWords words;
        int bit; // the one flag that shows; all others are clear
        FlagLook look;
    };
    // Each pair holds the current word, then the captured one. Bits count from the lowest: 0x0400
    // is bit 10 and 0x8000 is bit 15.
    const Case cases[] = {
        {{0x0001, 0x0001}, 0, current}, // current wins over captured
        {{0x0000, 0x0400}, 10, captured},
        {{0x8000, 0x0000}, 15, current}, // the reserve bit is a flag like any other
    };
    for (const Case &c : cases) {
        const auto looks = bits(Good, c.words);
        for (int bit = 0; bit < FlagCount; ++bit)
            EXPECT_EQ(looks[bit], bit == c.bit ? c.look : clear)
                << "words " << c.words.current << "/" << c.words.captured << " bit " << bit;
    }

    // Without both words nothing changes; without a good link everything is grey and clear.
    for (const auto &look : bits(Good, std::nullopt))
        EXPECT_EQ(look, std::nullopt);
    // All bits are set in both words to show that the link condition overrides them. A lost link
    // and a closed port look alike except for the last member, which is false for the first and
    // empty for the second.
    for (const auto &look : bits(LinkCondition::LinkLost, FlagWords{0xFFFF, 0xFFFF}))
        EXPECT_EQ(look, (FlagLook{TextColour::DarkGray, Qt::Unchecked, false}));
    for (const auto &look : bits(LinkCondition::PortClosed, FlagWords{0xFFFF, 0xFFFF}))
        EXPECT_EQ(look, (FlagLook{TextColour::DarkGray, Qt::Unchecked, std::nullopt}));
}

// The bar covers 75 to 100 only, so its position is clamped: 60 goes to 75 and 120 to 100. The
// text is not clamped and still says 120%.
TEST(DisplayFormat, PercentTextKeepsTheNumberTheBarCannotShow)
{
    EXPECT_EQ(percentText(87), QStringLiteral("87%"));
    EXPECT_EQ(percentText(0), QStringLiteral("0%"));
    EXPECT_EQ(percentText(120), QStringLiteral("120%"));
    EXPECT_EQ(percentBarPosition(60), 75);
    EXPECT_EQ(percentBarPosition(75), 75);
    EXPECT_EQ(percentBarPosition(87), 87);
    EXPECT_EQ(percentBarPosition(120), 100);
    EXPECT_EQ(percentBarPosition(65535), 100);
}

TEST(DisplayFormat, DesktopTextFollowsTheDesktopScheme)
{
    QPalette dark(QColor(40, 40, 40));
    // Only the active colour group gets this value, so the desktop text colour has to be looked up
    // there.
    dark.setColor(QPalette::Active, QPalette::WindowText, QColor(230, 230, 230));
    EXPECT_EQ(colourOf(TextColour::DesktopText, dark), QColor(230, 230, 230));
    // The named colours are fixed and ignore the palette, even a dark one.
    EXPECT_EQ(colourOf(TextColour::DarkRed, dark), QColor(139, 0, 0));
}

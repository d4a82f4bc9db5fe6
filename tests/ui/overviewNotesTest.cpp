// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the engineer notes about a line's ballasts: their names (cleaned, remembered per line and
// address, never shared between lines) and the share of the site's rated lamp life with the
// stage it colours.
#include "ui/tools/BallastNames.h"
#include "ui/tools/LampLife.h"

#include <gtest/gtest.h>

using namespace Project2;

namespace {

TEST(BallastNames, RememberedPerLineAndAddressCleanedAndForgottenWhenEmptied)
{
    BallastNames line("/dev/ttyUSB0");
    BallastNames gateway("tcp://10.0.0.5:502");
    // Outer blanks are dropped and each inner run becomes one space: the line break plus space
    // after the comma, and the tab before the 7.
    line.setName(7, QStringLiteral("  Реактор 2,\n лампа\t7  "));
    gateway.setName(7, QStringLiteral("Насосная"));
    EXPECT_EQ(line.name(7), QStringLiteral("Реактор 2, лампа 7"));
    // A second object for the same line finds the name while the first still exists, so setName
    // itself must store it.
    EXPECT_EQ(BallastNames("/dev/ttyUSB0").name(7), QStringLiteral("Реактор 2, лампа 7"));
    EXPECT_EQ(gateway.name(7), QStringLiteral("Насосная"));
    EXPECT_EQ(line.name(8), QString());
    EXPECT_EQ(line.label(7), QStringLiteral("7 «Реактор 2, лампа 7»"));
    EXPECT_EQ(line.label(8), QStringLiteral("8"));
    // Asking for the name and label of address 8 must not have created an entry for it.
    EXPECT_EQ(line.all().size(), 1u);

    line.setName(7, QString(200, QLatin1Char('x')));
    EXPECT_EQ(line.name(7).size(), BallastNames::MaxLength);
    // A name of blanks only is empty once cleaned, which removes the entry instead of keeping a
    // nameless one.
    line.setName(7, QStringLiteral(" \t "));
    EXPECT_TRUE(line.all().empty());
    EXPECT_EQ(gateway.name(7), QStringLiteral("Насосная"));
}

TEST(LampLife, ShareAndStageAroundTheRatedLife)
{
    struct Case
    {
        int hours, minutes, rated;
        const char *text; // empty: no share
        LampLife::Stage stage;
    };
    // The share is cut, not rounded: 10799 h 59 min of 12000 h is just under 90 %, so it reads 89
    // % and stays Fine, and one minute later both change together. The last row takes the largest
    // 16-bit hour count, and the share runs on past 100 %. A rated life of 0 gives no share.
    const Case cases[] = {
        {5000, 0, 0, "", LampLife::Stage::Unknown},
        {0, 0, 12000, "0 %", LampLife::Stage::Fine},
        {10799, 59, 12000, "89 %", LampLife::Stage::Fine},
        {10800, 0, 12000, "90 %", LampLife::Stage::Near},
        {11999, 59, 12000, "99 %", LampLife::Stage::Near},
        {12000, 0, 12000, "100 %", LampLife::Stage::Past},
        {65535, 59, 12000, "546 %", LampLife::Stage::Past},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.hours << " h " << c.minutes << " of " << c.rated);
        const auto share = LampLife::share(static_cast<std::uint16_t>(c.hours),
                                           static_cast<std::uint16_t>(c.minutes), c.rated);
        EXPECT_EQ(share ? LampLife::shareText(*share) : QString(), QString::fromUtf8(c.text));
        EXPECT_EQ(LampLife::stage(share), c.stage);
    }
}

TEST(LampLife, RememberedPerLineWithinItsRange)
{
    // 0 stands for no rated life: a line never set reads 0, and setting 0 takes an earlier value
    // back.
    LampLife::setRatedHours("/dev/ttyUSB1", 9000);
    EXPECT_EQ(LampLife::ratedHours("/dev/ttyUSB1"), 9000);
    EXPECT_EQ(LampLife::ratedHours("/dev/ttyUSB2"), 0);
    LampLife::setRatedHours("/dev/ttyUSB1", 0);
    EXPECT_EQ(LampLife::ratedHours("/dev/ttyUSB1"), 0);
}

} // namespace

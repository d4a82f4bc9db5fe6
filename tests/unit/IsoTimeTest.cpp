// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/IsoTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

using namespace Project2;

namespace {

struct Moment
{
    std::int64_t wallMs;
    const char *milliseconds;
    const char *seconds;
};

const Moment Moments[] = {
    {0, "1970-01-01T00:00:00.000Z", "1970-01-01T00:00:00Z"},
    {1'797'220'800'123, "2026-12-14T04:00:00.123Z", "2026-12-14T04:00:00Z"},
    {1'709'251'199'999, "2024-02-29T23:59:59.999Z", "2024-02-29T23:59:59Z"},
    {1'709'251'200'000, "2024-03-01T00:00:00.000Z", "2024-03-01T00:00:00Z"},
    {951'825'600'000, "2000-02-29T12:00:00.000Z", "2000-02-29T12:00:00Z"},
    // A clock set before the epoch: every part stays positive, the second is the earlier one.
    {-1, "1969-12-31T23:59:59.999Z", "1969-12-31T23:59:59Z"},
    {-1000, "1969-12-31T23:59:59.000Z", "1969-12-31T23:59:59Z"},
    {-1001, "1969-12-31T23:59:58.999Z", "1969-12-31T23:59:58Z"},
};

} // namespace

TEST(IsoTime, WritesEachMomentAndReadsItBack)
{
    for (const Moment &m : Moments) {
        EXPECT_EQ(isoUtc(m.wallMs), m.milliseconds) << m.wallMs;
        EXPECT_EQ(isoUtc(m.wallMs, IsoPrecision::Seconds), m.seconds) << m.wallMs;
        EXPECT_EQ(parseIsoUtc(m.milliseconds), m.wallMs) << m.milliseconds;
    }
}

TEST(IsoTime, AClockTimeIsCutToTheMillisecondNotRounded)
{
    using namespace std::chrono;
    const system_clock::time_point late{milliseconds{1'709'251'199'999} + microseconds{999}};
    EXPECT_EQ(isoUtc(late), "2024-02-29T23:59:59.999Z");
    const system_clock::time_point early{microseconds{-1}};
    EXPECT_EQ(isoUtc(early), "1969-12-31T23:59:59.999Z");
}

// The programs wrote their times through the C library's calendar before; every day from the
// epoch to 2100 still reads the same.
TEST(IsoTime, AgreesWithTheCLibrarysCalendar)
{
    const std::int64_t step = 86'400'000LL + 3'723'001; // a day, an hour, two minutes, 3.001 s
    for (std::int64_t ms = 0; ms < 4'102'444'800'000LL; ms += step) {
        const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        char text[40];
        const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
        std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms % 1000));
        ASSERT_EQ(isoUtc(ms), text) << ms;
    }
}

TEST(IsoTime, ReadsOnlyTheMillisecondForm)
{
    for (const char *bad :
         {"2026-02-30T00:00:00.000Z", "2026-12-14T24:00:00.000Z", "2026-12-14 04:00:00.123Z",
          "2026-12-14T04:00:00Z", "2026-12-14T04:00:00.12xZ", ""})
        EXPECT_FALSE(parseIsoUtc(bad)) << bad;
}

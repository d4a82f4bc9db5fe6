// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/IsoTime.h"

#include <cstdio>

namespace Project2 {

std::string isoUtc(std::int64_t wallMs, IsoPrecision precision)
{
    using namespace std::chrono;
    // The calendar's own arithmetic floors, so a moment before the epoch keeps every part of
    // its date and clock positive.
    const sys_time<milliseconds> moment{milliseconds{wallMs}};
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss clock{moment - day};
    char text[48];
    const int n = std::snprintf(
        text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
        static_cast<int>(clock.seconds().count()));
    std::string out(text, static_cast<std::size_t>(n));
    if (precision == IsoPrecision::Milliseconds) {
        std::snprintf(text, sizeof text, ".%03d", static_cast<int>(clock.subseconds().count()));
        out += text;
    }
    return out + 'Z';
}

std::string isoUtc(std::chrono::system_clock::time_point time, IsoPrecision precision)
{
    using namespace std::chrono;
    return isoUtc(floor<milliseconds>(time.time_since_epoch()).count(), precision);
}

std::string isoUtcNow(IsoPrecision precision)
{
    return isoUtc(std::chrono::system_clock::now(), precision);
}

std::optional<std::int64_t> parseIsoUtc(std::string_view text)
{
    if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != '.' || text[23] != 'Z')
        return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t digits) -> std::optional<int> {
        int n = 0;
        for (std::size_t k = at; k < at + digits; ++k) {
            if (text[k] < '0' || text[k] > '9')
                return std::nullopt;
            n = n * 10 + (text[k] - '0');
        }
        return n;
    };
    const auto y = number(0, 4), mo = number(5, 2), d = number(8, 2), h = number(11, 2),
               mi = number(14, 2), s = number(17, 2), ms = number(20, 3);
    if (!y || !mo || !d || !h || !mi || !s || !ms || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)},
                              day{static_cast<unsigned>(*d)}};
    if (!date.ok())
        return std::nullopt;
    const auto daysSinceEpoch = sys_days(date).time_since_epoch().count();
    return ((static_cast<std::int64_t>(daysSinceEpoch) * 24 + *h) * 60 + *mi) * 60000 +
           static_cast<std::int64_t>(*s) * 1000 + *ms;
}

} // namespace Project2

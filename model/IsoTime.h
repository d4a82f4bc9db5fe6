// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The one way every program writes a moment: ISO 8601 in UTC, "2026-12-14T04:05:06.123Z". The
// recordings, the settings files, the agent's messages and vexo-cli's lines all carry it, so a
// time read from one can be matched against another.
namespace Project2 {

// Settings files stamp the second they were read; everything else the millisecond.
enum class IsoPrecision { Seconds, Milliseconds };

// Milliseconds since the epoch. A moment before the epoch counts back from it, so -1 is
// "1969-12-31T23:59:59.999Z"; the precision cuts towards the earlier moment, never rounds.
std::string isoUtc(std::int64_t wallMs, IsoPrecision precision = IsoPrecision::Milliseconds);
std::string isoUtc(std::chrono::system_clock::time_point time,
                   IsoPrecision precision = IsoPrecision::Milliseconds);
std::string isoUtcNow(IsoPrecision precision = IsoPrecision::Milliseconds);

// Exactly the millisecond form, YYYY-MM-DDTHH:MM:SS.mmmZ, and nothing looser: a day that does
// not exist or an hour past 23 is no time.
std::optional<std::int64_t> parseIsoUtc(std::string_view text);

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace Project2 {

// How much of its rated life a lamp has used: the rated life is the site's (its lamps' maker's
// figure), set by the engineer and remembered per line. A lamp is near its end from NearShare on.
namespace LampLife {

constexpr double NearShare = 0.9;
constexpr int MaxRatedHours = 100000;

enum class Stage { Unknown, Fine, Near, Past };

// The share used, 1.0 at the rated life; empty when no rated life is set.
std::optional<double> share(std::uint16_t hours, std::uint16_t minutes, int ratedHours);
Stage stage(std::optional<double> share);
// "45 %" (whole per cent, rounded down so a lamp at 99.6 % is not yet shown as at its life).
QString shareText(double share);

// The rated life remembered for the line; 0 when none was set.
int ratedHours(const std::string &line);
void setRatedHours(const std::string &line, int hours);

} // namespace LampLife
} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/LampLife.h"

#include "ui/tools/BallastNames.h"

#include <QSettings>

#include <cmath>

namespace Project2::LampLife {

namespace {

// Works out how much of its rated life a lamp has used and keeps the rated hours in QSettings, one
// entry per line.
QString key(const std::string &line)
{
    return BallastNames::lineKey(QStringLiteral("lampLife/ratedHours/"), line);
}

} // namespace

std::optional<double> share(std::uint16_t hours, std::uint16_t minutes, int ratedHours)
{
    if (ratedHours <= 0)
        return std::nullopt;
    return (hours + minutes / 60.0) / ratedHours;
}

Stage stage(std::optional<double> share)
{
    // Lower bounds are included: 0.9 is Near and 1.0 is Past.
    if (!share)
        return Stage::Unknown;
    if (*share >= 1.0)
        return Stage::Past;
    return *share >= NearShare ? Stage::Near : Stage::Fine;
}

QString shareText(double share)
{
    // The tiny addend offsets binary rounding: 0.29 * 100 comes out just under 29 and would be
    // floored to 28.
    return QStringLiteral("%1 %").arg(static_cast<long long>(std::floor(share * 100.0 + 1e-9)));
}

int ratedHours(const std::string &line)
{
    const int hours = QSettings().value(key(line), 0).toInt();
    // A stored value out of range counts as not set.
    return hours > 0 && hours <= MaxRatedHours ? hours : 0;
}

void setRatedHours(const std::string &line, int hours)
{
    QSettings settings;
    if (hours <= 0)
        settings.remove(key(line));
    else
        settings.setValue(key(line), std::min(hours, MaxRatedHours));
}

} // namespace Project2::LampLife

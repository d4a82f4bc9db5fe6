// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/PlantState.h"

namespace Project2::Agent {

void PlantState::update(const BallastReading &reading)
{
    std::lock_guard lock(mLock);
    BallastReading &kept = mBallasts[reading.key];
    // A down ballast keeps what is known of its identity, so its series keep their labels.
    const std::string type = kept.type;
    const std::string firmware = kept.firmware;
    kept = reading;
    if (!reading.identityKnown && kept.type.empty()) {
        kept.type = type;
        kept.firmware = firmware;
    }
}

void PlantState::update(const LineStats &stats)
{
    std::lock_guard lock(mLock);
    mLines[stats.line] = stats;
}

PlantState::View PlantState::view() const
{
    std::lock_guard lock(mLock);
    View view;
    for (const auto &[key, reading] : mBallasts)
        view.ballasts.push_back(reading);
    for (const auto &[name, stats] : mLines)
        view.lines.push_back(stats);
    return view;
}

void PlantState::remove(const BallastKey &key)
{
    std::lock_guard lock(mLock);
    mBallasts.erase(key);
}

} // namespace Project2::Agent

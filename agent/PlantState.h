// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "agent/PollSink.h"

#include <map>
#include <mutex>
#include <vector>

namespace Project2::Agent {

// The latest reading of every ballast and the latest figures of every line, as the metrics
// endpoint serves them. The line threads write, the endpoint's thread reads a copy.
class PlantState
{
public:
    void update(const BallastReading &reading);
    void update(const LineStats &stats);
    void remove(const BallastKey &key);

    struct View
    {
        std::vector<BallastReading> ballasts; // by line, then address
        std::vector<LineStats> lines;         // by line
    };
    View view() const;

private:
    mutable std::mutex mLock;
    std::map<BallastKey, BallastReading> mBallasts;
    std::map<std::string, LineStats> mLines;
};

} // namespace Project2::Agent

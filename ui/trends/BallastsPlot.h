// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "session/BusRecorder.h"
#include "ui/trends/TrendSeries.h"

#include <qcustomplot.h>

#include <cstdint>
#include <map>
#include <vector>

namespace Project2::Trends {

// One value of every ballast on one chart: a line each, in a colour of its own, named in the
// legend by address and the name the engineer gave it in the overview. A ballast whose latest turn
// went unanswered is named in red with the words "no answer", and its line ends where it fell
// silent, so the lost one stands out among the others. Like the trends window's plots it thins each
// line to the chart's width and keeps no copy.
class BallastsPlot : public QCustomPlot
{
    Q_OBJECT

public:
    explicit BallastsPlot(QWidget *parent = nullptr);

    void redraw(const std::vector<BusRecorder::Recording> &recordings, const DrawnSeries &series,
                double minimumSpan, std::int64_t fromMs, std::int64_t toMs);
    // What the engineer calls the ballasts, by address; the legend shows it from the next redraw.
    void setNames(std::map<int, QString> names) { mNames = std::move(names); }

    // The ballasts whose latest turn went unanswered, as last drawn.
    const std::vector<int> &silent() const { return mSilent; }
    // The line of the ballast at `address`, as last drawn (nullptr when it has none).
    QCPGraph *graphOf(int address) const;

private:
    QCPGraph *lineFor(std::size_t index, int address);
    void nameLine(QCPGraph *graph, int address, bool silent);

    std::vector<int> mAddresses; // of the graphs, in order
    std::vector<int> mSilent;
    std::map<int, QString> mNames;
};

} // namespace Project2::Trends

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "session/BusRecorder.h"
#include "ui/trends/TrendSeries.h"

#include <QWidget>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QTimer;

namespace Project2::Trends {

class BallastsPlot;

// «Графики всех аппаратов»: one value of every ballast the overview records, on one chart over
// the last minutes or hours, following the newest samples (twelve lamp currents side by side, the
// lost one plain to see). The values are those the overview reads in turn: mains voltage, power,
// lamp current, temperature.
class BallastsTrendsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit BallastsTrendsWindow(std::shared_ptr<BusRecorder> recorder, QWidget *parent = nullptr);

    // Another line's recordings (the overview swept another port).
    void setRecorder(std::shared_ptr<BusRecorder> recorder);
    // What the engineer calls the ballasts of the line, by address, for the legend.
    void setNames(std::map<int, QString> names);
    // Shows this series, if it is one of those offered.
    bool showSeries(Record::S series);
    BallastsPlot *plot() const { return mPlot; }
    // Draws the newest samples again (the timer's work; public for tests).
    void refresh();

private:
    struct Offered
    {
        DrawnSeries series;
        double minimumSpan;
    };
    void buildLayout();
    std::chrono::milliseconds span() const;
    void describe(const std::vector<BusRecorder::Recording> &recordings);

    std::shared_ptr<BusRecorder> mRecorder;
    std::vector<Offered> mOffered;
    QComboBox *mSeries;
    QComboBox *mSpan;
    BallastsPlot *mPlot;
    QLabel *mStatus;
    QTimer *mTimer;
};

} // namespace Project2::Trends

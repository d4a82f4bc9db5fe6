// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Series.h"

#include <QColor>
#include <QString>

#include <utility>
#include <vector>

// Which recorded series the trends window draws, grouped on stacked plots with their units.
namespace Project2::Trends {

struct DrawnSeries
{
    Record::S series;
    double scale; // recorded value × scale = what the axis shows (mA → A)
    QColor colour;
    QString name; // in the legend, the series menu and the cursor's reading
    QString unit;
};

struct PlotGroup
{
    QString axisLabel; // "Напряжение сети, В"
    std::vector<DrawnSeries> series;
    // The least height of the axis, in its units: the mains' ±2 V of noise is no full-height
    // zigzag, while a real dip or a lamp going out still fills the plot.
    double minimumSpan = 0;
};

// The axis range a plot shows for values from `low` to `high`: a margin around them, at least
// `minimumSpan` high, centred on them.
std::pair<double, double> axisRange(double low, double high, double minimumSpan);

// Mains voltage; power; lamp current; temperature; the two frequencies; the lamp level.
const std::vector<PlotGroup> &plotGroups();

// The operating state's text and band colour (the state area's own), or "no data" for −1.
QString stateText(int code);
QColor stateColour(int code);

// "ACU_MIN" … for flag bits 0…15.
QString flagName(int bit);

} // namespace Project2::Trends

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "report/BallastReport.h"

#include <QRectF>

class QPainter;

namespace Project2::Report {

// The visit's recording as the trends window draws it, in vectors: the operating state as a
// coloured band, then mains voltage, power, lamp current and temperature on one time axis, each
// thinned to the chart's width, with the visit's events as marks across them. `unit` is the
// device units per point.
void paintVisitChart(QPainter &painter, const QRectF &area, double unit, const BallastReport &b);

// The height the chart takes, in points.
inline constexpr double VisitChartHeight = 330;

} // namespace Project2::Report

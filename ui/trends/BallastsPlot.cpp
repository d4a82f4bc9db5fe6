// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/trends/BallastsPlot.h"

#include "record/Thinning.h"
#include "ui/tools/BallastNames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Project2::Trends {

namespace {

// Twelve colours told apart at a glance, then again with a dashed line; no red, which is the
// colour of a ballast that does not answer.
const QColor Palette[] = {{0, 0, 139},   {0, 128, 0},     {255, 140, 0},  {128, 0, 128},
                          {0, 139, 139}, {139, 69, 19},   {70, 130, 180}, {154, 205, 50},
                          {72, 61, 139}, {105, 105, 105}, {184, 134, 11}, {0, 0, 0}};
constexpr std::size_t PaletteSize = std::size(Palette);

// Looks at the newest sample only, the last in the ring; any status but Ok counts as silent. An
// empty ring is not silent: nothing has been asked yet, so its line keeps its ordinary colour.
bool latestSilent(const Record::SampleRing &ring)
{
    return !ring.empty() && ring.status(ring.size() - 1) != Record::SampleStatus::Ok;
}

} // namespace

BallastsPlot::BallastsPlot(QWidget *parent)
    : QCustomPlot(parent)
{
    setNoAntialiasingOnDrag(true);
    setNotAntialiasedElements(QCP::aePlottables);
    QSharedPointer<QCPAxisTickerDateTime> clock(new QCPAxisTickerDateTime);
    clock->setDateTimeFormat(QStringLiteral("HH:mm:ss\ndd.MM.yyyy"));
    clock->setDateTimeSpec(Qt::LocalTime);
    xAxis->setTicker(clock);
    // With false the top and right axes do not follow the ranges of the bottom and left ones;
    // without labels they serve merely as a frame.
    axisRect()->setupFullAxesBox(false);
    xAxis2->setTickLabels(false);
    yAxis2->setTickLabels(false);
    legend->setVisible(true);
    legend->setFont(QFont(font().family(), 8));
    // Partly transparent, so curves running beneath the legend can still be made out.
    legend->setBrush(QColor(255, 255, 255, 210));
    legend->setRowSpacing(0);
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    // A silent ballast's line is drawn over the others, which would hide it where they agree.
    addLayer(QStringLiteral("silent"), layer(QStringLiteral("main")), QCustomPlot::limAbove);
}

// Graph i and mAddresses[i] belong together, so both grow in the same loop. The 0 is a
// placeholder, overwritten below for the requested index; redraw() asks for indexes in rising
// order, so none is left behind.
QCPGraph *BallastsPlot::lineFor(std::size_t index, int address)
{
    while (graphCount() <= static_cast<int>(index)) {
        QCPGraph *graph = addGraph();
        graph->setAdaptiveSampling(false); // thinned already
        mAddresses.push_back(0);
    }
    // Set on every call, because an existing graph may be reused for a different ballast when the
    // list of recordings changes.
    mAddresses[index] = address;
    return graph(static_cast<int>(index));
}

// The address must already be in mAddresses, as lineFor() leaves it: its position there selects
// the colour.
void BallastsPlot::nameLine(QCPGraph *graph, int address, bool silent)
{
    const auto named = mNames.find(address);
    const QString ballast = named == mNames.end() || named->second.isEmpty()
                                ? QString::number(address)
                                : BallastNames::label(address, named->second);
    graph->setName(silent ? tr("№ %1 — нет ответа").arg(ballast) : tr("№ %1").arg(ballast));
    const std::size_t k = static_cast<std::size_t>(
        std::find(mAddresses.begin(), mAddresses.end(), address) - mAddresses.begin());
    graph->setLayer(silent ? QStringLiteral("silent") : QStringLiteral("main"));
    // The colour follows the position, not the address. Position 14 gives 14 % 12 = 2, the third
    // colour, dashed because 14 is past the first twelve.
    graph->setPen(silent ? QPen(QColor(220, 0, 0), 3)
                         : QPen(Palette[k % PaletteSize], 1.5,
                                k < PaletteSize ? Qt::SolidLine : Qt::DashLine));
    if (auto *item = legend->itemWithPlottable(graph)) {
        item->setTextColor(silent ? QColor(200, 0, 0) : QColor(Qt::black));
        QFont f = item->font();
        f.setBold(silent);
        item->setFont(f);
    }
}

// Null when no line is drawn for the address, so callers have to check.
QCPGraph *BallastsPlot::graphOf(int address) const
{
    const auto at = std::find(mAddresses.begin(), mAddresses.end(), address);
    return at == mAddresses.end() ? nullptr : graph(static_cast<int>(at - mAddresses.begin()));
}

void BallastsPlot::redraw(const std::vector<BusRecorder::Recording> &recordings,
                          const DrawnSeries &series, double minimumSpan, std::int64_t fromMs,
                          std::int64_t toMs)
{
    // One column per pixel of plot width, and at least one while the widget has no width yet.
    const int columns = std::max(1, axisRect()->width());
    const std::size_t s = Record::index(series.series);
    // Starting from +infinity and -infinity, the first real value replaces both. If there is none,
    // low stays above high, which the check before the axis range relies on.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    mSilent.clear();
    for (std::size_t k = 0; k < recordings.size(); ++k) {
        const BusRecorder::Recording &r = recordings[k];
        bool silent = false;
        // Silence and points are taken within one read of the ring, so they describe the same
        // state. Silence is judged by the ring's newest sample even when the span shown ends
        // earlier.
        const auto points =
            r.recorder->read([&](const Record::SampleRing &ring, const auto &, const auto &) {
                silent = latestSilent(ring);
                return Record::thin(ring, s, fromMs, toMs, columns, series.scale);
            });
        QVector<double> keys, values;
        keys.reserve(static_cast<int>(points.size()));
        values.reserve(static_cast<int>(points.size()));
        for (const Record::Point &p : points) {
            keys.push_back(p.x);
            values.push_back(p.y);
            // NaN points stay in the data, where QCustomPlot breaks the line at them, but are kept
            // out of the range.
            if (!std::isnan(p.y)) {
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
        }
        QCPGraph *graph = lineFor(k, r.address);
        // The true says the keys are already in ascending order, so QCustomPlot skips sorting; the
        // thinned points must keep that order.
        graph->setData(keys, values, true);
        nameLine(graph, r.address, silent);
        if (silent)
            mSilent.push_back(r.address);
    }
    // Surplus graphs go from the end, together with their addresses, so the remaining pairs keep
    // their indexes. With five graphs and three recordings, 4 and then 3 are removed.
    while (graphCount() > static_cast<int>(recordings.size())) {
        removeGraph(graphCount() - 1);
        mAddresses.pop_back();
    }
    yAxis->setLabel(series.name + QStringLiteral(", ") + series.unit);
    // With no value in the span the previous vertical range is kept.
    if (low <= high) {
        const auto [from, to] = axisRange(low, high, minimumSpan);
        yAxis->setRange(from, to);
    }
    // The date axis counts in seconds, hence the division; 1000.0 keeps the fraction, so 1500 ms
    // becomes 1.5.
    xAxis->setRange(fromMs / 1000.0, toMs / 1000.0);
    replot();
}

} // namespace Project2::Trends

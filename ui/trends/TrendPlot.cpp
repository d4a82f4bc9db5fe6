// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/trends/TrendPlot.h"

#include "record/Thinning.h"
#include "ui/trends/TrendSeries.h"

#include <QSvgGenerator>
#include <QToolTip>

#include <cmath>
#include <limits>

namespace Project2::Trends {

namespace {

// Draws a fixed state band and one plot per series group, stacked on a common time range. The axis
// rects, graphs and cursor lines are built once and then only rearranged, hidden or refilled. A
// drag or zoom on one plot is copied to the others and marks the picture dirty; the data is
// thinned again only when redraw is next called. The last drawn revision, range and width,
// together with the dirty flag, decide whether that call has work to do. Graphs and cursor lines
// are found by index, so their order must match plotGroups().
constexpr int StateBandHeight = 34;

// The event kinds drawStates marks on the band; an event of another kind leaves no tick there.
bool isFlagEvent(Record::EventKind kind)
{
    using Record::EventKind;
    return kind == EventKind::FlagSet || kind == EventKind::FlagCleared ||
           kind == EventKind::CapturedSet || kind == EventKind::CapturedCleared;
}

} // namespace

TrendPlot::TrendPlot(QWidget *parent)
    : QCustomPlot(parent)
{
    setNoAntialiasingOnDrag(true);
    setAutoAddPlottableToLegend(false); // each plot has its own legend
    setNotAntialiasedElements(QCP::aePlottables);
    // Creates the graphs, so automatic legend entries must be switched off before this call.
    buildLayout();
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    connect(this, &QCustomPlot::mousePress, this, &TrendPlot::onMousePress);
    connect(this, &QCustomPlot::mouseRelease, this, &TrendPlot::onMouseRelease);
    connect(this, &QCustomPlot::mouseMove, this, &TrendPlot::onMouseMove);
    connect(this, &QCustomPlot::mouseWheel, this, &TrendPlot::onWheel);
}

void TrendPlot::buildLayout()
{
    // Drops QCustomPlot's default axis rect, and its xAxis and yAxis shortcuts go with it. Axes
    // are therefore reached through their own rects here.
    plotLayout()->clear();
    plotLayout()->setRowSpacing(2);
    mMargins = new QCPMarginGroup(this);
    QSharedPointer<QCPAxisTickerDateTime> clock(new QCPAxisTickerDateTime);
    // The date under the time: a recording opened days later says when it was made.
    clock->setDateTimeFormat(QStringLiteral("HH:mm:ss\ndd.MM.yyyy"));
    clock->setDateTimeSpec(Qt::LocalTime);

    const auto addRect = [&](int row) {
        auto *rect = new QCPAxisRect(this);
        plotLayout()->addElement(row, 0, rect);
        rect->setMarginGroup(QCP::msLeft | QCP::msRight, mMargins);
        rect->setRangeDrag(Qt::Horizontal);
        rect->setRangeZoom(Qt::Horizontal);
        QCPAxis *x = rect->axis(QCPAxis::atBottom);
        x->setTicker(clock);
        x->setTickLabels(false);
        // Each rect reports its range changes, the band included, so a drag can start on whichever
        // plot is under the mouse.
        connect(x, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this,
                &TrendPlot::syncRanges);
        // False leaves the top and right axes unlinked from the bottom and left ranges. They only
        // close the frame, hence no labels on them.
        rect->setupFullAxesBox(false);
        rect->axis(QCPAxis::atRight)->setTickLabels(false);
        rect->axis(QCPAxis::atTop)->setTickLabels(false);
        return rect;
    };

    mStateRect = addRect(0);
    // Equal minimum and maximum keep the band at one height, and the group plots share what is
    // left.
    mStateRect->setMinimumSize(0, StateBandHeight);
    mStateRect->setMaximumSize(QWIDGETSIZE_MAX, StateBandHeight);
    // drawStates places its items in these units: 1 is the band's top edge, 0 its bottom.
    mStateRect->axis(QCPAxis::atLeft)->setRange(0, 1);
    mStateRect->axis(QCPAxis::atLeft)->setTicks(false);
    mStateRect->axis(QCPAxis::atLeft)->setLabel(tr("Состояние"));
    mStateRect->axis(QCPAxis::atLeft)->setLabelFont(QFont(font().family(), 7));

    const auto &groups = plotGroups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Row 0 is the band, so group g starts in row g + 1. mCursorLines uses the same offset.
        QCPAxisRect *rect = addRect(static_cast<int>(g) + 1);
        QCPAxis *y = rect->axis(QCPAxis::atLeft);
        y->setLabel(groups[g].axisLabel);
        y->setLabelFont(QFont(font().family(), 8));
        y->setTickLabelFont(QFont(font().family(), 8));
        auto *legend = new QCPLegend;
        rect->insetLayout()->addElement(legend, Qt::AlignTop | Qt::AlignLeft);
        legend->setLayer(QStringLiteral("legend"));
        legend->setFont(QFont(font().family(), 7));
        // Partly transparent, so a line running behind the legend still shows faintly.
        legend->setBrush(QColor(255, 255, 255, 200));
        legend->setRowSpacing(0);
        std::vector<QCPGraph *> graphs;
        for (const DrawnSeries &series : groups[g].series) {
            QCPGraph *graph = addGraph(rect->axis(QCPAxis::atBottom), y);
            graph->setPen(QPen(series.colour, 1));
            graph->setName(series.name);
            graph->setAdaptiveSampling(false); // thinned already
            graph->addToLegend(legend);
            // Pushed in the order of plotGroups(), because redraw pairs mGraphs[g][s] with
            // groups[g].series[s].
            graphs.push_back(graph);
        }
        mRects.push_back(rect);
        mGraphs.push_back(std::move(graphs));
    }
    stackRects();

    // The band's rect comes first, then the groups in order; placeCursorLines works out the group
    // from this position.
    for (QCPAxisRect *rect : [&] {
             std::vector<QCPAxisRect *> all{mStateRect};
             all.insert(all.end(), mRects.begin(), mRects.end());
             return all;
         }()) {
        auto *line = new QCPItemStraightLine(this);
        line->setClipAxisRect(rect);
        line->point1->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
        line->point2->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
        line->setPen(QPen(QColor(0, 0, 0, 170), 1, Qt::DashLine));
        line->setVisible(false);
        mCursorLines.push_back(line);
    }
}

// Rebuilds the grid from the top. Taking a rect out does not delete it, so a hidden group keeps
// its axes, graphs and legend and can return to its old place in the order.
void TrendPlot::stackRects()
{
    plotLayout()->take(mStateRect);
    for (QCPAxisRect *rect : mRects)
        plotLayout()->take(rect);
    // Taking elements leaves empty cells behind. Without this, the row of a group that is now
    // hidden would remain in the grid.
    plotLayout()->simplify();
    int row = 0;
    plotLayout()->addElement(row++, 0, mStateRect);
    QCPAxisRect *lowest = mStateRect;
    for (std::size_t g = 0; g < mRects.size(); ++g) {
        QCPAxisRect *rect = mRects[g];
        const bool shown = groupShown(g);
        // Out of the stack is not enough: a plot is drawn wherever it was last laid out.
        rect->setVisible(shown);
        // A hidden rect must leave the margin group too, or the width of its axis labels would
        // still push the visible plots inwards.
        rect->setMarginGroup(QCP::msLeft | QCP::msRight, shown ? mMargins : nullptr);
        rect->axis(QCPAxis::atBottom)->setTickLabels(false);
        if (!shown)
            continue;
        plotLayout()->addElement(row++, 0, rect);
        lowest = rect;
    }
    // Only the lowest plot carries the clock.
    lowest->axis(QCPAxis::atBottom)->setTickLabels(true);
    mDirty = true;
}

QCPAxis *TrendPlot::timeAxis() const
{
    return mStateRect->axis(QCPAxis::atBottom); // always in the stack, same range as the others
}

bool TrendPlot::groupShown(std::size_t group) const
{
    for (const QCPGraph *graph : mGraphs.at(group))
        if (graph->visible())
            return true;
    return false;
}

// Copies the range one axis reports to all the bottom axes. Each setRange can emit rangeChanged
// and land here again, so mSettingRange turns those nested calls away.
void TrendPlot::syncRanges(const QCPRange &range)
{
    if (mSettingRange)
        return;
    mSettingRange = true;
    mStateRect->axis(QCPAxis::atBottom)->setRange(range);
    for (QCPAxisRect *rect : mRects)
        rect->axis(QCPAxis::atBottom)->setRange(range);
    mSettingRange = false;
    // The graphs still hold points thinned for the old range, so they need filling again.
    mDirty = true;
}

bool TrendPlot::needsRedraw() const
{
    // A resize does not set mDirty, so the width is compared directly.
    return mDirty || plotWidth() != mDrawnWidth;
}

int TrendPlot::plotWidth() const
{
    // At least 1, because the width is used as a divisor, for example in msPerPixel.
    return std::max(1, mStateRect->width());
}

std::int64_t TrendPlot::viewFromMs() const
{
    // Rounded rather than cut: a time stored as 1.2339999 s must give 1234 ms, not 1233.
    return std::llround(timeAxis()->range().lower * 1000);
}

std::int64_t TrendPlot::viewToMs() const
{
    return std::llround(timeAxis()->range().upper * 1000);
}

void TrendPlot::setSeriesVisible(std::size_t group, std::size_t series, bool visible)
{
    // Read before the change. The stack is rebuilt only when the group's first series appears or
    // its last one goes: hiding one of the two frequencies leaves their plot in place.
    const bool wasShown = groupShown(group);
    mGraphs.at(group).at(series)->setVisible(visible);
    mDirty = true;
    if (groupShown(group) != wasShown)
        stackRects();
}

bool TrendPlot::seriesVisible(std::size_t group, std::size_t series) const
{
    return mGraphs.at(group).at(series)->visible();
}

void TrendPlot::redraw(const Record::Recorder &recorder, std::int64_t fromMs, std::int64_t toMs)
{
    // Taken before the data is read, so a change arriving in between still differs from
    // mDrawnRevision on the next call and gets drawn then.
    const std::uint64_t revision = recorder.revision();
    const int columns = plotWidth();
    if (!mDirty && revision == mDrawnRevision && fromMs == mDrawnFrom && toMs == mDrawnTo &&
        columns == mDrawnWidth)
        return;
    mDrawnRevision = revision;
    mDrawnFrom = fromMs;
    mDrawnTo = toMs;
    mDrawnWidth = columns;
    mDirty = false;

    // Holds syncRanges off while the axes are set. Otherwise it would set mDirty again, and the
    // early return above would not be reached on the next call.
    mSettingRange = true;
    const QCPRange range(fromMs / 1000.0, toMs / 1000.0);
    mStateRect->axis(QCPAxis::atBottom)->setRange(range);
    for (QCPAxisRect *rect : mRects)
        rect->axis(QCPAxis::atBottom)->setRange(range);
    mSettingRange = false;

    const auto &groups = plotGroups();
    recorder.read(
        [&](const Record::SampleRing &ring, const Record::Recorder::EventLog &log, const auto &) {
            for (std::size_t g = 0; g < groups.size(); ++g) {
                // Starts inverted, so the first value in view replaces both limits, and low stays
                // above high if there is none.
                double low = std::numeric_limits<double>::infinity();
                double high = -std::numeric_limits<double>::infinity();
                for (std::size_t s = 0; s < groups[g].series.size(); ++s) {
                    QCPGraph *graph = mGraphs[g][s];
                    if (!graph->visible()) {
                        // Drops the hidden graph's points. Showing it again sets mDirty, which
                        // makes the next redraw refill it.
                        graph->data()->clear();
                        continue;
                    }
                    const DrawnSeries &drawn = groups[g].series[s];
                    const auto points = Record::thin(ring, Record::index(drawn.series), fromMs,
                                                     toMs, columns, drawn.scale);
                    QVector<QCPGraphData> data;
                    data.reserve(static_cast<int>(points.size()));
                    for (const Record::Point &p : points) {
                        data.append(QCPGraphData(p.x, p.y));
                        // NaN points stay in the graph, where QCustomPlot breaks the line, but
                        // cannot count as limits. Points outside the view are drawn too, without
                        // stretching the axis.
                        if (!std::isnan(p.y) && p.x >= fromMs / 1000.0 && p.x <= toMs / 1000.0) {
                            low = std::min(low, p.y);
                            high = std::max(high, p.y);
                        }
                    }
                    // True promises points in ascending time, so QCustomPlot does not sort them;
                    // the thinned points must keep that order.
                    graph->data()->set(data, true);
                }
                // Each plot fits what it shows now, with a margin and its least height; a flat
                // line sits in the middle.
                if (low <= high) {
                    // Skipped when nothing in view has a value, so the axis keeps its previous
                    // range.
                    const auto [from, to] = axisRange(low, high, groups[g].minimumSpan);
                    mRects[g]->axis(QCPAxis::atLeft)->setRange(from, to);
                }
            }
            drawStates(ring, log, fromMs, toMs, columns);
        });
    // Repeated on each redraw, since a group may have been shown or hidden since the cursor was
    // set.
    placeCursorLines();
    replot(QCustomPlot::rpQueuedReplot);
}

// The band: one rectangle per state stretch (stretches narrower than a pixel merged into the
// stretch before), and a tick per flag change, red when a flag came, grey when it went.
void TrendPlot::drawStates(const Record::SampleRing &ring, const Record::Recorder::EventLog &log,
                           std::int64_t fromMs, std::int64_t toMs, int columns)
{
    for (QCPAbstractItem *item : mStateItems)
        removeItem(item);
    // removeItem has deleted the items, so the pointers must not outlive this step.
    mStateItems.clear();
    mBands.clear();
    // A view of 60,000 ms on 600 columns gives 100 ms per pixel. The floor of 1 ms also covers an
    // empty range.
    const double msPerPixel = std::max(1.0, static_cast<double>(toMs - fromMs) / columns);
    for (const Record::StateSpan &span : Record::stateSpans(ring, fromMs, toMs)) {
        // At 100 ms per pixel, a 40 ms span starting where the last band ends at 10.0 s only
        // stretches that band to 10.04 s, under the earlier state's code. A short span after a gap
        // of a pixel or more still gets its own band.
        if (!mBands.empty() && (span.toMs - span.fromMs) < msPerPixel &&
            (span.fromMs - mBands.back().to * 1000) < msPerPixel) {
            mBands.back().to = span.toMs / 1000.0;
            continue;
        }
        mBands.push_back({span.fromMs / 1000.0, span.toMs / 1000.0, span.code});
    }
    QCPAxis *x = mStateRect->axis(QCPAxis::atBottom);
    QCPAxis *y = mStateRect->axis(QCPAxis::atLeft);
    for (const Band &band : mBands) {
        auto *rect = new QCPItemRect(this);
        rect->setClipAxisRect(mStateRect);
        rect->topLeft->setAxes(x, y);
        rect->bottomRight->setAxes(x, y);
        rect->topLeft->setCoords(band.from, 1);
        rect->bottomRight->setCoords(band.to, 0);
        rect->setPen(Qt::NoPen);
        rect->setBrush(stateColour(band.code));
        mStateItems.push_back(rect);
    }
    // Far enough back that the first flag change in view always gets its mark.
    double lastMark = -1e300;
    for (const Record::Event &event : log.events) {
        if (event.timeMs < fromMs || event.timeMs > toMs || !isFlagEvent(event.kind))
            continue;
        const double at = event.timeMs / 1000.0;
        // Counted from the last mark drawn: at 100 ms per pixel, changes at 10.00, 10.06 and 10.12
        // s give marks for the first and third. An event earlier than the last mark is skipped as
        // well, so this relies on the log being in time order.
        if ((at - lastMark) * 1000 < msPerPixel)
            continue;
        lastMark = at;
        const bool came = event.kind == Record::EventKind::FlagSet ||
                          event.kind == Record::EventKind::CapturedSet;
        auto *mark = new QCPItemLine(this);
        mark->setClipAxisRect(mStateRect);
        mark->start->setAxes(x, y);
        mark->end->setAxes(x, y);
        mark->start->setCoords(at, 0);
        // Less than half the band's height, so the state's colour stays visible above the mark.
        mark->end->setCoords(at, 0.45);
        mark->setPen(QPen(came ? QColor(139, 0, 0) : QColor(105, 105, 105), 2));
        mStateItems.push_back(mark);
    }
}

// An empty time hides the lines. Only a repaint is queued, as moving the cursor needs no new
// thinning, and cursorPlaced is not emitted.
void TrendPlot::setCursorAt(std::optional<std::int64_t> timeMs)
{
    mCursorMs = timeMs;
    placeCursorLines();
    replot(QCustomPlot::rpQueuedReplot);
}

void TrendPlot::placeCursorLines()
{
    for (std::size_t i = 0; i < mCursorLines.size(); ++i) {
        QCPItemStraightLine *line = mCursorLines[i];
        // Line 0 is the band's, line g + 1 the plot of group g's.
        line->setVisible(mCursorMs.has_value() && (i == 0 || groupShown(i - 1)));
        if (mCursorMs) {
            const double t = *mCursorMs / 1000.0;
            // Two points at the same time give a vertical line. A straight-line item runs on past
            // both, so the heights 0 and 1 need not fit the plot's value range.
            line->point1->setCoords(t, 0);
            line->point2->setCoords(t, 1);
        }
    }
}

void TrendPlot::onMousePress(QMouseEvent *event)
{
    mPressedAt = event->pos();
}

// A click without a drag places the cursor; a drag has moved the view.
void TrendPlot::onMouseRelease(QMouseEvent *event)
{
    // Allows for a slightly unsteady hand: 2 pixels across and 1 down is still a click, 2 and 2 is
    // a drag.
    if ((event->pos() - mPressedAt).manhattanLength() > 3) {
        emit viewMovedByUser();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const double t = timeAxis()->pixelToCoord(event->pos().x());
    const std::int64_t ms = std::llround(t * 1000);
    // Set before the signal, because the window's handler reads the time back through cursorAt().
    setCursorAt(ms);
    emit cursorPlaced(ms);
}

void TrendPlot::onWheel(QWheelEvent *)
{
    emit viewMovedByUser();
}

// Over the band, the state's text.
void TrendPlot::onMouseMove(QMouseEvent *event)
{
    if (!mStateRect->rect().contains(event->pos())) {
        return;
    }
    const double t = mStateRect->axis(QCPAxis::atBottom)->pixelToCoord(event->pos().x());
    // Bands that touch share an edge, and there the earlier one wins. A gap between bands falls
    // through and hides the tooltip.
    for (const Band &band : mBands)
        if (t >= band.from && t <= band.to) {
            QToolTip::showText(event->globalPosition().toPoint(), stateText(band.code), this);
            return;
        }
    QToolTip::hideText();
}

bool TrendPlot::exportPng(const QString &path, int width, int height)
{
    return savePng(path, width, height);
}

bool TrendPlot::exportSvg(const QString &path, int width, int height)
{
    // Zero or less takes the widget's own size.
    const int w = width > 0 ? width : this->width();
    const int h = height > 0 ? height : this->height();
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(w, h));
    svg.setViewBox(QRect(0, 0, w, h));
    svg.setTitle(tr("Тренды"));
    QCPPainter painter;
    // Fails when the file cannot be opened for writing.
    if (!painter.begin(&svg))
        return false;
    toPainter(&painter, w, h);
    return painter.end();
}

} // namespace Project2::Trends

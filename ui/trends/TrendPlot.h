// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Recorder.h"

#include <qcustomplot.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Project2::Trends {

// The stacked charts of the trends window on one time axis: the operating state as a coloured
// band with the flag changes as marks, then one plot per group of TrendSeries. It draws only what
// the visible range needs, thinned to its width in pixels, from the recorder it is given; it
// keeps no copy of the samples beyond that.
//
// Time on the x axis is in seconds on the recorder's time axis (epoch seconds), shown as local
// clock time.
class TrendPlot : public QCustomPlot
{
    Q_OBJECT

public:
    explicit TrendPlot(QWidget *parent = nullptr);

    // Draws the range [from, to] (ms) from `recorder`. Cheap to call again with nothing changed.
    void redraw(const Record::Recorder &recorder, std::int64_t fromMs, std::int64_t toMs);

    // Something other than the data asks for a redraw: a series shown or hidden, a drag, a new
    // width.
    bool needsRedraw() const;
    // The plots' width in pixels, the columns the data is thinned to.
    int plotWidth() const;

    // The visible range in ms, as the user left it after a drag or a wheel turn.
    std::int64_t viewFromMs() const;
    std::int64_t viewToMs() const;

    // A plot whose series are all hidden leaves the stack, and the others share its height; it
    // comes back in its place when one of its series is shown again.
    void setSeriesVisible(std::size_t group, std::size_t series, bool visible);
    bool seriesVisible(std::size_t group, std::size_t series) const;
    bool groupShown(std::size_t group) const;
    // The plot of a group (in the stack or not).
    QCPAxisRect *groupRect(std::size_t group) const { return mRects.at(group); }

    // The cursor: a line across every plot at one moment.
    void setCursorAt(std::optional<std::int64_t> timeMs);
    std::optional<std::int64_t> cursorAt() const { return mCursorMs; }

    // Image of the charts with their legends, at the given size (0: the widget's).
    bool exportPng(const QString &path, int width = 0, int height = 0);
    bool exportSvg(const QString &path, int width = 0, int height = 0);

signals:
    // The user dragged or turned the wheel: the view no longer follows the newest samples.
    void viewMovedByUser();
    // The user clicked a moment.
    void cursorPlaced(std::int64_t timeMs);

private:
    void buildLayout();
    // The state band, then the groups with a series shown, top to bottom; the lowest carries the
    // clock.
    void stackRects();
    QCPAxis *timeAxis() const;
    void syncRanges(const QCPRange &range);
    void drawStates(const Record::SampleRing &ring, const Record::Recorder::EventLog &log,
                    std::int64_t fromMs, std::int64_t toMs, int columns);
    void placeCursorLines();
    void onMousePress(QMouseEvent *event);
    void onMouseRelease(QMouseEvent *event);
    void onMouseMove(QMouseEvent *event);
    void onWheel(QWheelEvent *event);

    QCPAxisRect *mStateRect = nullptr;
    QCPMarginGroup *mMargins = nullptr; // the stacked plots' left and right margins line up
    std::vector<QCPAxisRect *> mRects;  // one per plot group, top to bottom
    std::vector<std::vector<QCPGraph *>> mGraphs; // [group][series]
    std::vector<QCPItemStraightLine *> mCursorLines;
    std::vector<QCPAbstractItem *> mStateItems; // rebuilt on every redraw
    struct Band
    {
        double from, to;
        int code;
    };
    std::vector<Band> mBands; // what the band shows now, for the hover text
    std::optional<std::int64_t> mCursorMs;
    QPoint mPressedAt;
    bool mSettingRange = false;
    std::uint64_t mDrawnRevision = ~0ull;
    std::int64_t mDrawnFrom = 0, mDrawnTo = 0;
    int mDrawnWidth = 0;
    bool mDirty = true;
};

} // namespace Project2::Trends

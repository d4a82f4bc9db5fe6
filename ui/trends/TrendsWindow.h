// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Recorder.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace Project2 {
class DeviceSession;
}

namespace Project2::Trends {

class EventLogModel;
class TrendPlot;

// The trends window: the stacked charts, the cursor's reading and the event log beside them.
// Live, it shows the window's recorder and follows the newest samples (the last five minutes)
// until the user drags or zooms; «Live» brings it back. Opened on a recording, it owns a
// recorder of its own filled from the file through the same path as live samples.
//
// A separate, non-modal window; it only reads the recorder, on a 10 Hz timer.
class TrendsWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::int64_t LiveSpanMs = 5 * 60 * 1000;

    // Live: the session's recorder, for as long as the window lives (the session outlives it).
    explicit TrendsWindow(const DeviceSession &session, QWidget *parent = nullptr);
    // Live on a bare recorder, with no ballast behind it.
    explicit TrendsWindow(const Record::Recorder &live, QWidget *parent = nullptr);
    // Replay of a recording read from `title` (the file's name), in a recorder of its own
    // (Record::replayRecorder).
    TrendsWindow(std::unique_ptr<Record::Recorder> recording, const QString &title,
                 QWidget *parent = nullptr);
    ~TrendsWindow() override;

    TrendPlot *plot() const { return mPlot; }
    bool followsLive() const { return mLive->isChecked(); }
    void setFollowLive(bool follow);
    // The view's range (ms on the recorder's time axis).
    void showRange(std::int64_t fromMs, std::int64_t toMs);
    // Puts the cursor at a moment and shows it, as a click on an event line does.
    void placeCursor(std::int64_t timeMs);
    // The event log: as many events as the recorder keeps, the oldest dropped first; a lamp
    // start's states are one line, opened to show them.
    QTreeView *eventLog() const { return mLog; }
    QString cursorReading() const { return mReading->text(); }
    const Record::Recorder &recorder() const { return *mRecorder; }

    // Redraws now (the timer does it up to ten times a second, when the view would change).
    void refresh();

private:
    void build();
    void buildSeriesMenu();
    void tick();
    std::int64_t liveEnd() const;
    void appendNewEvents();
    void updateReading();
    void exportImage();
    void saveVisibleRange();
    void eventClicked(const QModelIndex &index);
    std::pair<std::int64_t, std::int64_t> dataRange() const;
    void showBallastInTitle();

    std::unique_ptr<Record::Recorder> mOwned; // a replay's recorder
    const Record::Recorder *mRecorder;
    const DeviceSession *mSession = nullptr; // the live one's, for the ballast's current name
    const bool mReplay;
    TrendPlot *mPlot = nullptr;
    QPushButton *mLive = nullptr;
    QToolButton *mSeries = nullptr;
    QLabel *mReading = nullptr;
    QTreeView *mLog = nullptr;
    EventLogModel *mEvents = nullptr;
    QTimer mTimer;
    std::int64_t mViewFrom = 0;
    std::int64_t mViewTo = 0;
    std::int64_t mDrawnDataEnd = 0; // the newest sample or event when the plot was last drawn
    QString mTitle;                 // a replay's file
};

} // namespace Project2::Trends

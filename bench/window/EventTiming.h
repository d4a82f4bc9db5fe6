// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Project2::Bench {

// The application, with a stopwatch on the events that reach one watched widget: a queued call
// (QEvent::MetaCall; the display timer posts each refresh pass as one) and the repaint request
// that follows a pass (QEvent::UpdateRequest). Watching from notify() times the real pass the
// real timer posts, without reaching into the window.
class EventTiming : public QApplication
{
public:
    using Clock = std::chrono::steady_clock;

    EventTiming(int &argc, char **argv);

    void watch(QObject *receiver);
    // Called after each finished pass, with the moment it ended.
    void onPassEnd(std::function<void(Clock::time_point)> callback);
    void clearSamples();

    const std::vector<double> &passMs() const { return mPassMs; }
    const std::vector<double> &repaintMs() const { return mRepaintMs; }
    // Paint events per widget (object name, or class name when it has none) since the last
    // clearSamples(), counted only when asked for: it names what a pass makes the window redraw.
    void countPaints(bool on) { mCountPaints = on; }
    const std::map<std::string, int> &paints() const { return mPaints; }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    QObject *mWatched = nullptr;
    std::function<void(Clock::time_point)> mOnPassEnd;
    std::vector<double> mPassMs;
    std::vector<double> mRepaintMs;
    bool mCountPaints = false;
    std::map<std::string, int> mPaints;
};

} // namespace Project2::Bench

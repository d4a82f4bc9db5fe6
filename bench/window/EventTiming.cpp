// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/window/EventTiming.h"

#include <QEvent>

namespace Project2::Bench {

// Passes application events through notify(), which clocks the MetaCall and UpdateRequest events
// of one watched object and hands the others straight on. The times collect in two vectors, in
// milliseconds, until clearSamples() empties them. watch() has to name a receiver before anything
// is timed.
EventTiming::EventTiming(int &argc, char **argv)
    : QApplication(argc, argv)
{
    mPassMs.reserve(4096);
    mRepaintMs.reserve(4096);
}

void EventTiming::watch(QObject *receiver)
{
    mWatched = receiver;
}

void EventTiming::onPassEnd(std::function<void(Clock::time_point)> callback)
{
    mOnPassEnd = std::move(callback);
}

void EventTiming::clearSamples()
{
    mPassMs.clear();
    mRepaintMs.clear();
    mPaints.clear();
}

bool EventTiming::notify(QObject *receiver, QEvent *event)
{
    if (mCountPaints && event->type() == QEvent::Paint) {
        const QString name = receiver->objectName();
        ++mPaints[name.isEmpty() ? receiver->metaObject()->className() : name.toStdString()];
    }
    if (receiver != mWatched || receiver == nullptr)
        return QApplication::notify(receiver, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MetaCall && type != QEvent::UpdateRequest)
        return QApplication::notify(receiver, event);
    // The end is read before the sample is stored or the callback runs, so neither adds to the
    // figure: 2.5 ms spent in the handler is stored as 2.5.
    const auto start = Clock::now();
    const bool handled = QApplication::notify(receiver, event);
    const auto end = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    if (type == QEvent::MetaCall) {
        mPassMs.push_back(ms);
        if (mOnPassEnd)
            mOnPassEnd(end);
    } else {
        mRepaintMs.push_back(ms);
    }
    return handled;
}

} // namespace Project2::Bench

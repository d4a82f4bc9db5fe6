// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Recorder.h"

#include <QAbstractItemModel>

#include <cstdint>
#include <deque>

namespace Project2::Trends {

// The trends window's event log as a tree model over the recorder's own event log: no copy of
// the events, so the log holds exactly what the recorder keeps (its event capacity, the oldest
// dropped first). A row's text is made when the view shows it.
//
// The ten or so state lines of a lamp start are one line ("Пуск лампы: … → Работа лампы") with
// the states beneath it: a run of state changes goes on while each state passed through is a
// passing one (start delay, preheating, ignition, the checks) and ends at a state the ballast
// rests in (off, lamp on, a fault, waiting for the mains). Faults (a flag set, the link lost, a
// failed save, a fault state) are coloured. update() takes in what came and drops what the
// recorder dropped since the last call; the window calls it on its redraw timer.
class EventLogModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // The event's moment on the recorder's time axis (qint64 ms), for the chart's cursor.
    static constexpr int TimeRole = Qt::UserRole;
    // True on a fault's line (and on a run that holds one).
    static constexpr int FaultRole = Qt::UserRole + 1;
    // State changes further apart than this are not one run.
    static constexpr std::int64_t RunGapMs = 120'000;
    // More new events than this at once (a recording opened) are taken in by a reset.
    static constexpr std::uint64_t ResetBatch = 500;

    explicit EventLogModel(const Record::Recorder &recorder, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // True when rows came.
    bool update();

    static bool isFault(const Record::Event &event);
    // A state the ballast stays in, which ends a run of state changes.
    static bool isRestingState(int state);

private:
    // One line: a single event, or a run of state changes shown with its states beneath.
    struct Entry
    {
        quintptr id = 0; // stable while the entry lives: a child's index carries it
        std::uint64_t first = 0;
        std::uint64_t count = 1;
        bool stateRun = false;
        int lastState = -1;
        std::int64_t lastTimeMs = 0;

        bool hasChildren() const { return stateRun && count > 1; }
    };
    struct Brief
    {
        bool state = false;
        int newState = -1;
        std::int64_t timeMs = 0;
    };

    void dropBefore(std::uint64_t first);
    void append(std::uint64_t sequence, const Brief &event, bool signal);
    const Entry *entryOf(const QModelIndex &index) const;
    int rowOfId(quintptr id) const;
    QVariant runData(const Entry &entry, int role) const;

    const Record::Recorder &mRecorder;
    std::deque<Entry> mEntries;
    quintptr mNextId = 1;
    std::uint64_t mFirst = 0; // sequence number of the first event shown
    std::uint64_t mEnd = 0;   // one past the last one's
};

} // namespace Project2::Trends

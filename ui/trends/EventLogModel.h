// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Recorder.h"

#include <QAbstractListModel>

#include <cstdint>

namespace Project2::Trends {

// The trends window's event log as a list model over the recorder's own event log: no copy of
// the events, so the list holds exactly what the recorder keeps (its event capacity, the oldest
// dropped first). A row's text is made when the view shows it. update() takes in what came and
// drops what the recorder dropped since the last call; the window calls it on its redraw timer.
class EventLogModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The event's moment on the recorder's time axis (qint64 ms), for the chart's cursor.
    static constexpr int TimeRole = Qt::UserRole;

    explicit EventLogModel(const Record::Recorder &recorder, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // True when rows came.
    bool update();

private:
    const Record::Recorder &mRecorder;
    std::uint64_t mFirst = 0; // sequence number of row 0
    std::uint64_t mEnd = 0;   // one past the last row's
};

} // namespace Project2::Trends

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/trends/EventLogModel.h"

#include "ui/trends/EventText.h"

namespace Project2::Trends {

// Shows a recorder's event log as list rows while holding only a range of sequence numbers, mFirst
// up to but not including mEnd. rowCount() and data() answer from that range, and data() fetches
// the event from the recorder at each request. update() moves the range to the recorder's present
// bounds and tells the views which rows went and came. The recorder is held by reference, so it
// must outlive the model.
EventLogModel::EventLogModel(const Record::Recorder &recorder, QObject *parent)
    : QAbstractListModel(parent)
    , mRecorder(recorder)
{}

int EventLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(mEnd - mFirst);
}

QVariant EventLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != TimeRole))
        return {};
    // With mFirst at 120, row 5 is event 125; if the log now starts at 123, that event is found at
    // index 2.
    const std::uint64_t sequence = mFirst + static_cast<std::uint64_t>(index.row());
    return mRecorder.read(
        [&](const auto &, const Record::Recorder::EventLog &log, const auto &) -> QVariant {
            // Dropped by the recorder since the last update: the row goes at the next one.
            if (sequence < log.firstSequence || sequence >= log.totalAdded())
                return {};
            const Record::Event &event =
                log.events[static_cast<std::size_t>(sequence - log.firstSequence)];
            if (role == TimeRole)
                return QVariant::fromValue<qint64>(event.timeMs);
            return clockText(event.wallMs) + QStringLiteral("  ") + eventText(event);
        });
}

bool EventLogModel::update()
{
    const auto [first, end] =
        mRecorder.read([](const auto &, const Record::Recorder::EventLog &log, const auto &) {
            return std::pair{log.firstSequence, log.totalAdded()};
        });
    if (end < mEnd || first > mEnd) {
        // Cleared, or everything shown is gone: start again from what is there.
        beginResetModel();
        mFirst = first;
        mEnd = end;
        endResetModel();
        return end > first;
    }
    // Removal comes before insertion because the insert position is taken from rowCount(). Going
    // from 100–150 to 110–155 removes rows 0 to 9, then adds rows 40 to 44.
    if (first > mFirst) {
        beginRemoveRows({}, 0, static_cast<int>(first - mFirst) - 1);
        mFirst = first;
        endRemoveRows();
    }
    if (end == mEnd)
        return false;
    beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(end - mEnd) - 1);
    mEnd = end;
    endInsertRows();
    return true;
}

} // namespace Project2::Trends

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/trends/EventLogModel.h"

#include "ui/trends/EventText.h"
#include "ui/trends/TrendSeries.h"

#include <QBrush>
#include <QColor>
#include <QLocale>

#include <algorithm>

namespace Project2::Trends {

namespace {

using Record::EventKind;

// Numbers of the ballast's states as they arrive in `newValue` of a State event. These five end a
// run; the other non-negative numbers count as passing states.
constexpr int StateWaitingForMains = 0;
constexpr int StateOff = 1;
constexpr int StateLampOn = 7;
constexpr int StateCriticalFault = 8;
constexpr int StateOverheated = 9;

const QColor FaultBackground(0xF8, 0xD0, 0xD0);
const QColor FaultText(0x8B, 0x00, 0x00); // DarkRed

QString lineText(const Record::Event &event)
{
    return clockText(event.wallMs) + QStringLiteral("  ") + eventText(event);
}

} // namespace

// Only a reference to the recorder is kept, so the recorder must outlive the model. The model is
// empty until the first update().
EventLogModel::EventLogModel(const Record::Recorder &recorder, QObject *parent)
    : QAbstractItemModel(parent)
    , mRecorder(recorder)
{}

bool EventLogModel::isFault(const Record::Event &e)
{
    switch (e.kind) {
    case EventKind::FlagSet:
    case EventKind::CapturedSet:
    case EventKind::LinkLost:
        return true;
    case EventKind::Save:
        // A save without a value counts as failed too, since an empty optional differs from 1.
        return e.newValue != 1;
    case EventKind::State:
        return e.newValue == StateCriticalFault || e.newValue == StateOverheated;
    default:
        return false;
    }
}

bool EventLogModel::isRestingState(int state)
{
    switch (state) {
    case StateWaitingForMains:
    case StateOff:
    case StateLampOn:
    case StateCriticalFault:
    case StateOverheated:
        return true;
    default:
        // update() stores a missing state as -1. Treating it as resting ends the run there, so the
        // next state starts a line of its own.
        return state < 0;
    }
}

QModelIndex EventLogModel::index(int row, int column, const QModelIndex &parent) const
{
    // rowCount() gives 0 for a single event and for a line that is itself a child, so the tree
    // never goes deeper than two levels.
    if (row < 0 || column != 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, quintptr(0));
    // A top-level index carries 0 and a child the id of its entry. Ids start at 1, so the two
    // cannot be confused.
    return createIndex(row, 0, mEntries[static_cast<std::size_t>(parent.row())].id);
}

QModelIndex EventLogModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // The child holds its entry's id and not its row, because rows shift when the oldest entries
    // are dropped. An id no longer present gives an invalid parent.
    const int row = rowOfId(child.internalId());
    return row < 0 ? QModelIndex() : createIndex(row, 0, quintptr(0));
}

int EventLogModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return static_cast<int>(mEntries.size());
    if (parent.internalId() != 0 || parent.row() >= static_cast<int>(mEntries.size()))
        return 0;
    const Entry &e = mEntries[static_cast<std::size_t>(parent.row())];
    return e.hasChildren() ? static_cast<int>(e.count) : 0;
}

int EventLogModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// The entries are in the order of their ids, which never repeat.
int EventLogModel::rowOfId(quintptr id) const
{
    // New entries go to the back and old ones leave from the front, so the ids stay sorted. Among
    // ids 4, 5, 6 the id 5 is row 1, while 2 lands on the entry 4, does not match and gives -1.
    const auto at = std::lower_bound(mEntries.begin(), mEntries.end(), id,
                                     [](const Entry &e, quintptr value) { return e.id < value; });
    return at == mEntries.end() || at->id != id ? -1 : static_cast<int>(at - mEntries.begin());
}

QVariant EventLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The index is first turned into the event's sequence number, which stays the same when the
    // recorder drops older events; only then is the log read.
    std::uint64_t sequence = 0;
    if (index.internalId() == 0) {
        if (index.row() >= static_cast<int>(mEntries.size()))
            return {};
        const Entry &e = mEntries[static_cast<std::size_t>(index.row())];
        if (e.hasChildren())
            return runData(e, role);
        sequence = e.first;
    } else {
        const int row = rowOfId(index.internalId());
        if (row < 0)
            return {};
        // The children of a run are consecutive events: in a run starting at 20, row 3 is event
        // 23.
        sequence =
            mEntries[static_cast<std::size_t>(row)].first + static_cast<std::uint64_t>(index.row());
    }
    return mRecorder.read(
        [&](const auto &, const Record::Recorder::EventLog &log, const auto &) -> QVariant {
            // Dropped by the recorder since the last update: the row goes at the next one.
            if (sequence < log.firstSequence || sequence >= log.totalAdded())
                return {};
            // The log's first element has the number `firstSequence`: with 100 there, event 103 is
            // element 3.
            const Record::Event &event =
                log.events[static_cast<std::size_t>(sequence - log.firstSequence)];
            switch (role) {
            case Qt::DisplayRole:
            case Qt::ToolTipRole:
                return lineText(event);
            case TimeRole:
                return QVariant::fromValue<qint64>(event.timeMs);
            case FaultRole:
                return isFault(event);
            case Qt::BackgroundRole:
                return isFault(event) ? QVariant(QBrush(FaultBackground)) : QVariant();
            case Qt::ForegroundRole:
                return isFault(event) ? QVariant(QBrush(FaultText)) : QVariant();
            default:
                return {};
            }
        });
}

// "Пуск лампы за 12,4 с: Задержка старта → … → Работа лампы"
QVariant EventLogModel::runData(const Entry &entry, int role) const
{
    return mRecorder.read(
        [&](const auto &, const Record::Recorder::EventLog &log, const auto &) -> QVariant {
            // The whole run must still be in the log, as the title needs its first and last
            // states. If the recorder has dropped part of it, the line is blank until update()
            // trims the entry. The lookup below relies on this check.
            if (entry.first < log.firstSequence || entry.first + entry.count > log.totalAdded())
                return {};
            const auto at = [&](std::uint64_t i) -> const Record::Event & {
                return log.events[static_cast<std::size_t>(entry.first + i - log.firstSequence)];
            };
            const Record::Event &first = at(0);
            const Record::Event &last = at(entry.count - 1);
            bool fault = false;
            for (std::uint64_t i = 0; i < entry.count && !fault; ++i)
                fault = isFault(at(i));
            switch (role) {
            case Qt::DisplayRole:
            case Qt::ToolTipRole: {
                // Time from the first state to the last, with one decimal in the locale's style:
                // 12 400 ms reads "12,4" where the comma is the decimal sign.
                const QString seconds = QLocale().toString(
                    static_cast<double>(last.timeMs - first.timeMs) / 1000.0, 'f', 1);
                const QString path =
                    stateText(first.newValue.value_or(-1)) +
                    (entry.count > 2 ? QStringLiteral(" → … → ") : QStringLiteral(" → ")) +
                    stateText(last.newValue.value_or(-1));
                // Only a run that has reached lamp on is titled a lamp start. An unfinished one is
                // a change of states, and its title changes when that state arrives.
                const QString text = last.newValue == StateLampOn
                                         ? tr("Пуск лампы за %1 с: %2").arg(seconds, path)
                                         : tr("Смена состояний за %1 с: %2").arg(seconds, path);
                return clockText(first.wallMs) + QStringLiteral("  ") + text;
            }
            case TimeRole:
                return QVariant::fromValue<qint64>(first.timeMs);
            case FaultRole:
                return fault;
            case Qt::BackgroundRole:
                return fault ? QVariant(QBrush(FaultBackground)) : QVariant();
            case Qt::ForegroundRole:
                return fault ? QVariant(QBrush(FaultText)) : QVariant();
            default:
                return {};
            }
        });
}

// Adds one event, either to the last entry or as a new one. `signal` is false during a model
// reset, when row signals must not be sent.
void EventLogModel::append(std::uint64_t sequence, const Brief &event, bool signal)
{
    if (event.state && !mEntries.empty()) {
        Entry &last = mEntries.back();
        // A state joins the run only if it directly follows it, the run has not come to rest and
        // the gap is at most 120 000 ms. States 3, 4, 7, 1 in quick succession give a run of
        // three, ended by 7, and a new line for 1. Any other event in between becomes the last
        // entry and splits the run.
        if (last.stateRun && last.first + last.count == sequence &&
            !isRestingState(last.lastState) && event.timeMs - last.lastTimeMs <= RunGapMs) {
            const QModelIndex parent =
                createIndex(static_cast<int>(mEntries.size()) - 1, 0, quintptr(0));
            // The first state becomes the run's first line beneath it.
            const int from = last.count == 1 ? 0 : static_cast<int>(last.count);
            // With one event so far, rows 0 and 1 appear together, since a single line had no
            // children; with three, only row 3 is added. The announcement comes before `count`
            // grows, because rowCount() reads it.
            if (signal)
                beginInsertRows(parent, from, static_cast<int>(last.count));
            ++last.count;
            last.lastState = event.newState;
            last.lastTimeMs = event.timeMs;
            if (signal) {
                endInsertRows();
                // The title shows the last state and the duration, so the parent line changes with
                // each state added.
                emit dataChanged(parent, parent);
            }
            return;
        }
    }
    const int row = static_cast<int>(mEntries.size());
    if (signal)
        beginInsertRows({}, row, row);
    // `mNextId` is not set back by a reset, so an id from before it cannot match a new entry.
    mEntries.push_back({mNextId++, sequence, 1, event.state, event.newState, event.timeMs});
    if (signal)
        endInsertRows();
}

void EventLogModel::dropBefore(std::uint64_t first)
{
    std::size_t whole = 0;
    // Counts the entries that end at or before `first`; they go in one removal.
    while (whole < mEntries.size() && mEntries[whole].first + mEntries[whole].count <= first)
        ++whole;
    if (whole > 0) {
        beginRemoveRows({}, 0, static_cast<int>(whole) - 1);
        mEntries.erase(mEntries.begin(), mEntries.begin() + static_cast<std::ptrdiff_t>(whole));
        endRemoveRows();
    }
    if (!mEntries.empty() && mEntries.front().first < first) {
        // A run whose first states the recorder dropped keeps the rest.
        Entry &front = mEntries.front();
        // The entry straddles `first`, so it is a run of at least two events, and at least one of
        // them stays.
        const auto dropped = first - front.first;
        const auto left = front.count - dropped;
        const QModelIndex parent = createIndex(0, 0, quintptr(0));
        // In a run of 5 from event 10, dropping up to 12 removes rows 0 and 1 and leaves three.
        // Dropping up to 14 leaves one event, which is shown without children, so all five rows
        // go.
        beginRemoveRows(parent, 0, static_cast<int>(left >= 2 ? dropped : front.count) - 1);
        // Start and count move together, so the end of the run stays put: a following state can
        // still join it, and the remaining rows keep their events.
        front.first = first;
        front.count = left;
        endRemoveRows();
        emit dataChanged(parent, parent);
    }
    mFirst = first;
}

// Works in two steps: the needed facts are copied inside read(), and the model is changed after it
// returns. Views answer the change signals by calling data(), which reads the recorder again.
bool EventLogModel::update()
{
    struct Taken
    {
        std::uint64_t first = 0;
        std::uint64_t end = 0;
        bool reset = false;
        std::vector<Brief> briefs; // from `first` on when reset, else from the last end on
    };
    const std::uint64_t shownEnd = mEnd;
    const Taken taken =
        mRecorder.read([&](const auto &, const Record::Recorder::EventLog &log, const auto &) {
            Taken t;
            t.first = log.firstSequence;
            t.end = log.totalAdded();
            // Cleared, everything shown gone, or a whole recording at once: start again.
            t.reset = t.end < shownEnd || t.first > shownEnd || t.end - shownEnd > ResetBatch;
            // Without a reset the first kept event is not beyond `shownEnd`, so the index into the
            // log below cannot go negative.
            const std::uint64_t from = t.reset ? t.first : shownEnd;
            t.briefs.reserve(static_cast<std::size_t>(t.end - from));
            for (std::uint64_t s = from; s < t.end; ++s) {
                const Record::Event &e =
                    log.events[static_cast<std::size_t>(s - log.firstSequence)];
                t.briefs.push_back({e.kind == EventKind::State, e.newValue.value_or(-1), e.timeMs});
            }
            return t;
        });
    if (taken.reset) {
        beginResetModel();
        mEntries.clear();
        for (std::size_t i = 0; i < taken.briefs.size(); ++i)
            append(taken.first + i, taken.briefs[i], false);
        mFirst = taken.first;
        mEnd = taken.end;
        endResetModel();
        return taken.end > taken.first;
    }
    // Old rows go before new ones come. If the recorder dropped everything shown, the new events
    // then start a fresh entry instead of joining one that is gone.
    if (taken.first > mFirst)
        dropBefore(taken.first);
    for (std::size_t i = 0; i < taken.briefs.size(); ++i)
        append(shownEnd + i, taken.briefs[i], true);
    mEnd = taken.end;
    // Rows that were only dropped do not count as news.
    return !taken.briefs.empty();
}

} // namespace Project2::Trends

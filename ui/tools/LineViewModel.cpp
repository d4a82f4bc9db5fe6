// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/LineViewModel.h"

#include "link/FrameText.h"
#include "ui/tools/FrameDecoding.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QFontDatabase>

namespace Project2 {

namespace {

using O = LineFrame::Outcome;

// Feeds the line view's table from the capture log and renders each frame's cells, colours and
// export text. takeNewFrames() pulls frames by sequence number into mTaken, and those the filter
// passes also go into mShown, which is what the rows are. setFilter() rebuilds mShown from mTaken,
// so loosening a filter brings back frames hidden before. Both lists hold shared pointers, so a
// frame stays valid here after the log has let it go.
QColor outcomeColour(O outcome)
{
    switch (outcome) {
    case O::Request:
        return QColor(0xF4, 0xF6, 0xFA);
    case O::Answer:
        return QColor(0xDF, 0xF2, 0xDF);
    case O::Exception:
        return QColor(0xFF, 0xF0, 0xB3);
    case O::BadCrc:
    case O::Incomplete:
    case O::BadReply:
        return QColor(0xF8, 0xC8, 0xC8);
    case O::Noise:
    case O::Late:
        return QColor(0xFF, 0xD8, 0xA8);
    case O::NoAnswer:
        return QColor(0xDD, 0xDD, 0xDD);
    }
    return {};
}

QString directionText(LineFrame::Direction d)
{
    switch (d) {
    case LineFrame::Direction::Sent:
        return QStringLiteral("→");
    case LineFrame::Direction::Received:
        return QStringLiteral("←");
    case LineFrame::Direction::Stale:
        return QStringLiteral("⇠");
    case LineFrame::Direction::None:
        return QStringLiteral("—");
    }
    return {};
}

QString timeText(const LineFrame &f)
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(f.wall.time_since_epoch()).count();
    // The wall time is shown in the computer's local time zone.
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString gapText(const LineFrame &f)
{
    // A negative gap means there is no previous frame to measure from; rowText() prints a dash for
    // it.
    if (f.sincePrevious.count() < 0)
        return {};
    return QString::number(static_cast<double>(f.sincePrevious.count()) / 1000.0, 'f', 1);
}

} // namespace

// The conditions add up: a frame must meet each one that is set, and an empty filter passes
// everything.
bool LineViewFilter::passes(const LineFrame &f) const
{
    if (errorsOnly && !f.isFailure())
        return false;
    if (function && f.function != *function)
        return false;
    if (firstRegister || lastRegister) {
        const auto span = FrameDecoding::registers(f);
        // A frame with no registers can't lie in a range, so even one bound hides it.
        if (!span)
            return false;
        // An overlap is enough. With bounds 30010 and 30020, a read of 30001…30042 passes, while
        // 30001…30005 ends too early and is dropped.
        if (firstRegister && span->last < *firstRegister)
            return false;
        if (lastRegister && span->first > *lastRegister)
            return false;
    }
    return true;
}

LineViewModel::LineViewModel(const FrameLog &log, QObject *parent)
    : QAbstractTableModel(parent)
    , mLog(log)
    , mLastTaken(0)
{}

int LineViewModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows; Qt asks for them with a valid parent and must get 0.
    return parent.isValid() ? 0 : static_cast<int>(mShown.size());
}

int LineViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString LineViewModel::outcomeText(O outcome)
{
    switch (outcome) {
    case O::Request:
        return tr("запрос");
    case O::Answer:
        return tr("ответ");
    case O::Exception:
        return tr("исключение");
    case O::BadCrc:
        return tr("ошибка CRC");
    case O::Incomplete:
        return tr("неполный кадр");
    case O::BadReply:
        return tr("не тот ответ");
    case O::Noise:
        return tr("шум");
    case O::Late:
        return tr("запоздал");
    case O::NoAnswer:
        return tr("нет ответа");
    }
    return {};
}

QVariant LineViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LineFrame &f = frameAt(index.row());
    // An answer that came with noise takes the noise colour, so it stands out although its outcome
    // is still an answer.
    if (role == Qt::BackgroundRole)
        return QBrush(outcomeColour(f.noise && f.outcome == O::Answer ? O::Noise : f.outcome));
    if (role == Qt::TextAlignmentRole && (index.column() == Number || index.column() == Gap))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // The tooltip gets the same text as the cell, which lets an elided cell be read whole.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Number:
        return QString::number(f.sequence);
    case Time:
        return timeText(f);
    case Gap:
        return gapText(f);
    case Direction:
        return directionText(f.direction);
    case Hex:
        return QString::fromStdString(frameHex(f));
    case Decoding:
        return FrameDecoding::text(f);
    case Outcome: {
        QString text = outcomeText(f.outcome);
        // Noise and echo are side remarks on the outcome, and both can follow it.
        if (f.noise && f.outcome != O::Noise)
            text += tr(" + шум");
        if (f.echo)
            text += tr(" + эхо");
        return text;
    }
    default:
        return {};
    }
}

QVariant LineViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Number:
        return tr("№");
    case Time:
        return tr("Время");
    case Gap:
        return tr("Δt, мс");
    case Direction:
        return tr("Напр.");
    case Hex:
        return tr("Байты");
    case Decoding:
        return tr("Расшифровка");
    case Outcome:
        return tr("Итог");
    default:
        return {};
    }
}

// Meant to be called again and again: each call continues after the last sequence number taken. A
// return of 0 can also mean that frames came but the filter held them all back.
int LineViewModel::takeNewFrames(std::size_t limit)
{
    auto frames = mLog.framesAfter(mLastTaken, limit);
    if (frames.empty())
        return 0;
    // Moves on before filtering, so a frame the filter rejects is not fetched again.
    mLastTaken = frames.back()->sequence;
    // The rows never outgrow the log's own ring: the oldest go first.
    const std::size_t capacity = mLog.capacity();
    std::vector<std::shared_ptr<const LineFrame>> passing;
    for (auto &f : frames) {
        // This copies the pointer; the move below may then empty f, which is why the filter has to
        // look at it first.
        mTaken.push_back(f);
        if (mFilter.passes(*f))
            passing.push_back(std::move(f));
    }
    while (mTaken.size() > capacity)
        mTaken.pop_front();
    if (mShown.size() + passing.size() > capacity) {
        // Makes room for the new rows: with a capacity of 1000, 990 shown and 30 passing, the 20
        // oldest go. It never drops more than are shown.
        const std::size_t drop = std::min(mShown.size(), mShown.size() + passing.size() - capacity);
        if (drop > 0) {
            // Removal and insertion are announced separately, each around its own change, because
            // the view's selection and scroll position rely on the row numbers given here. The
            // last row is inclusive, hence the -1.
            beginRemoveRows({}, 0, static_cast<int>(drop) - 1);
            mShown.erase(mShown.begin(), mShown.begin() + static_cast<std::ptrdiff_t>(drop));
            endRemoveRows();
        }
    }
    if (passing.empty())
        return 0;
    // Read after the removal, since the new rows start at the shortened end.
    const int first = static_cast<int>(mShown.size());
    beginInsertRows({}, first, first + static_cast<int>(passing.size()) - 1);
    mShown.insert(mShown.end(), passing.begin(), passing.end());
    endInsertRows();
    return static_cast<int>(passing.size());
}

// mLastTaken stays as it is, so the cleared frames don't come back with the next batch.
void LineViewModel::clear()
{
    beginResetModel();
    mTaken.clear();
    mShown.clear();
    endResetModel();
}

void LineViewModel::setFilter(const LineViewFilter &filter)
{
    // Any number of rows may come or go, so the model is reset, and the view loses its selection.
    beginResetModel();
    mFilter = filter;
    mShown.clear();
    for (const auto &f : mTaken)
        if (mFilter.passes(*f))
            mShown.push_back(f);
    endResetModel();
}

QString LineViewModel::rowText(const LineFrame &frame)
{
    // Saved and copied rows leave the view: the access codes stay behind.
    const QString gap = gapText(frame);
    // The six strings go into one arg() call, which fills all places in a single pass; a percent
    // sign inside a frame's text is then not taken for a place.
    return QStringLiteral("%1 %2 %3  %4  | %5  [%6]")
        .arg(timeText(frame), gap.isEmpty() ? QStringLiteral("—") : tr("+%1 мс").arg(gap),
             directionText(frame.direction), QString::fromStdString(frameHex(frame, Codes::Hidden)),
             FrameDecoding::text(frame), outcomeText(frame.outcome));
}

} // namespace Project2

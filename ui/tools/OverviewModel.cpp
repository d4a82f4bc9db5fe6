// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/OverviewModel.h"

#include "model/StateNames.h"
#include "texts/DisplayFormat.h"
#include "ui/tools/BallastNames.h"
#include "ui/tools/LampLife.h"

#include <QApplication>
#include <QBrush>
#include <QDateTime>
#include <QLocale>
#include <QPalette>

namespace Project2 {

namespace {

// Supplies the overview table with its rows, texts, colours and sort keys, and filters them for
// the view. setBallasts() merges a fresh list of ballasts into mRows by slave address, while names
// live in their own map, so a new reading does not touch them. data() is the single way out: it
// hands each role to a helper such as display(), sortValue() or background(). The filter at the
// end reads the model through ProblemRole and LampShareRole, so it holds no rules of its own about
// flags or lamp life. A closed line changes how rows look and whether they count as lost, not the
// values they hold.
const QColor ProblemRow(255, 205, 205);
const QColor LampNearEnd(255, 226, 140);
const QColor LampPastEnd(255, 166, 92);

std::uint16_t reg(const PolledBallast &b, const VexoDataClass &cell)
{
    // A register missing from the snapshot reads as 0, the same as a true zero. Callers that must
    // tell "never read" from 0 check answered() first.
    return b.snapshot.value(cell).value_or(0);
}

bool answered(const PolledBallast &b)
{
    // True from the first good answer on, and still true after the ballast is lost, so its last
    // figures stay on show.
    return b.lastGood.has_value();
}

QString flagNames(std::uint16_t word)
{
    QStringList names;
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    for (const std::string_view name : StateNames::SetFlagNames(word))
        names << QString::fromLatin1(name.data(), static_cast<int>(name.size()));
    return names.join(QStringLiteral(", "));
}

} // namespace

OverviewModel::OverviewModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

bool OverviewModel::hasProblem(const PolledBallast &b) const
{
    // Goes through lost(), not b.lost, so a closed line does not turn the whole table red. Flags
    // from the last reading still count then. For a ballast that never answered the flags are not
    // looked at.
    return lost(b) ||
           (answered(b) && (reg(b, ErrorsFlags) != 0 || reg(b, CaptureErrorsFlags) != 0));
}

void OverviewModel::setLineClosed(bool closed)
{
    if (closed == mLineClosed)
        return;
    mLineClosed = closed;
    allRowsChanged();
}

// The pointer goes into mRows and is good only until the next setBallasts(), which may move or
// erase rows. Null when no row has the address.
const PolledBallast *OverviewModel::ballastAt(int address) const
{
    for (const PolledBallast &b : mRows)
        if (b.snapshot.slave == address)
            return &b;
    return nullptr;
}

void OverviewModel::setNames(std::map<int, QString> names)
{
    mNames = std::move(names);
    allRowsChanged();
}

QString OverviewModel::name(int address) const
{
    const auto it = mNames.find(address);
    return it == mNames.end() ? QString() : it->second;
}

void OverviewModel::setRatedLampHours(int hours)
{
    // A negative figure becomes 0, which stands for "no rated life". The share, its colours and
    // its tooltip all depend on this value, hence the update of all rows.
    mRatedLampHours = std::max(0, hours);
    allRowsChanged();
}

void OverviewModel::allRowsChanged()
{
    // With no rows the last index would be row -1, so nothing is emitted. Otherwise one signal
    // covers the whole table, and the view keeps its selection and open editor.
    if (!mRows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

Qt::ItemFlags OverviewModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    return index.column() == Name ? base | Qt::ItemIsEditable : base;
}

bool OverviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != Name || index.row() >= rowCount())
        return false;
    // Names are keyed by slave address, not by row, so they survive rows being removed, added or
    // sorted.
    const int address = mRows[static_cast<std::size_t>(index.row())].snapshot.slave;
    const QString clean = BallastNames::cleaned(value.toString());
    // An empty name removes the entry instead of storing an empty string; name() then returns an
    // empty string for that address.
    if (clean.isEmpty())
        mNames.erase(address);
    else
        mNames[address] = clean;
    // The map is changed before either signal goes out, so whoever reacts by calling name() or
    // names() gets the new text.
    emit dataChanged(index, index);
    emit nameEdited(address, clean);
    return true;
}

std::optional<double> OverviewModel::lampShare(const PolledBallast &b) const
{
    return LampLife::share(reg(b, LampResource_Hours), reg(b, LampResource_Minutes),
                           mRatedLampHours);
}

QString OverviewModel::lampHoursText(const PolledBallast &b) const
{
    return DisplayFormat::timeText(reg(b, LampResource_Hours), reg(b, LampResource_Minutes));
}

QVariant OverviewModel::background(const PolledBallast &b, int column) const
{
    if (mLineClosed)
        return {};
    // Checked before the problem colour, so on a red row the two lamp cells still turn amber or
    // orange. Without a good answer the hours would read as 0, so such rows skip this step.
    if ((column == LampHours || column == LampShare) && answered(b)) {
        switch (LampLife::stage(lampShare(b))) {
        case LampLife::Stage::Near:
            return QBrush(LampNearEnd);
        case LampLife::Stage::Past:
            return QBrush(LampPastEnd);
        default:
            break;
        }
    }
    return hasProblem(b) ? QBrush(ProblemRow) : QVariant();
}

QVariant OverviewModel::foreground(const PolledBallast &b, int column) const
{
    // The disabled text colour greys all columns alike, the state's own colour included.
    if (mLineClosed)
        return QBrush(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    if (column == State && answered(b)) {
        const auto look = DisplayFormat::systemStateLook(DisplayFormat::LinkCondition::LinkGood,
                                                         reg(b, SystemState));
        if (look)
            return QBrush(DisplayFormat::colourOf(look->colour, QApplication::palette()));
    }
    // The fills are pale and fixed, while the palette's text may be light in a dark theme, so a
    // filled cell gets black text. An unfilled one keeps the view's default.
    return background(b, column).isValid() ? QBrush(Qt::black) : QVariant();
}

void OverviewModel::removeRowsNotIn(const std::vector<PolledBallast> &ballasts)
{
    // Runs from the last row up, so erasing one does not shift the rows still to be checked.
    for (int r = rowCount() - 1; r >= 0; --r) {
        const int address = mRows[static_cast<std::size_t>(r)].snapshot.slave;
        if (std::any_of(ballasts.begin(), ballasts.end(),
                        [&](const PolledBallast &b) { return b.snapshot.slave == address; }))
            continue;
        // Qt needs the begin call before the data changes and the end call after it; one pair per
        // row lets the removed rows lie apart.
        beginRemoveRows({}, r, r);
        mRows.erase(mRows.begin() + r);
        endRemoveRows();
    }
}

void OverviewModel::setBallasts(std::vector<PolledBallast> ballasts)
{
    // Departed rows go first, then known ones are overwritten where they stand, and new ones are
    // appended last. Existing rows keep their relative order throughout.
    removeRowsNotIn(ballasts);
    std::vector<PolledBallast> added;
    for (PolledBallast &b : ballasts) {
        // New ballasts are set aside, not pushed at once, because mRows may grow only between
        // beginInsertRows() and endInsertRows().
        const auto row = std::find_if(mRows.begin(), mRows.end(), [&](const PolledBallast &r) {
            return r.snapshot.slave == b.snapshot.slave;
        });
        if (row != mRows.end())
            *row = std::move(b);
        else
            added.push_back(std::move(b));
    }
    allRowsChanged();
    if (added.empty())
        return;
    // The range is inclusive: with 3 rows and 2 new ballasts it is 3 to 4. The calculation must
    // come before the move below, since rowCount() is taken from mRows.
    beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(added.size()) - 1);
    std::move(added.begin(), added.end(), std::back_inserter(mRows));
    endInsertRows();
}

int OverviewModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(mRows.size());
}

int OverviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// The longer headings take two lines, so their columns are as narrow as their figures.
QVariant OverviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // This heading is abbreviated on screen, so its tooltip gives the full words.
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == CapturedFlags)
        return tr("Зафиксированные ошибки");
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Address:
        return tr("Адрес");
    case Name:
        return tr("Название");
    case Type:
        return tr("Тип");
    case Firmware:
        return tr("Версия\nПО");
    case State:
        return tr("Состояние");
    case MainsVoltage:
        return tr("Сеть, В");
    case Power:
        return tr("Мощность,\nВт");
    case LampCurrent:
        return tr("Ток\nлампы, А");
    case Temperature:
        return tr("Темп., 'C");
    case LampHours:
        return tr("Наработка\nлампы");
    case LampShare:
        return tr("Доля\nресурса");
    case Flags:
        return tr("Ошибки");
    case CapturedFlags:
        return tr("Зафикс.\nошибки");
    case LastGood:
        return tr("Последний\nответ");
    default:
        return {};
    }
}

QVariant OverviewModel::display(const PolledBallast &b, int column) const
{
    if (column == Address)
        return b.snapshot.slave;
    if (column == Name)
        return name(b.snapshot.slave);
    if (column == Type)
        return QString::fromStdString(b.snapshot.deviceName);
    if (column == Firmware)
        return QString::fromStdString(b.snapshot.softVersion);
    // Handled before the answered() check because a ballast that never answered can still be lost;
    // its text then has a dash in place of the time.
    if (column == LastGood)
        return lost(b)
                   ? tr("нет ответа с %1")
                         .arg(b.lastGood ? QDateTime::fromSecsSinceEpoch(
                                               std::chrono::system_clock::to_time_t(*b.lastGood))
                                               .toString(QStringLiteral("HH:mm:ss"))
                                         : QStringLiteral("—"))
               : b.lastGood ? QDateTime::fromSecsSinceEpoch(
                                  std::chrono::system_clock::to_time_t(*b.lastGood))
                                  .toString(QStringLiteral("HH:mm:ss"))
                            : QString();
    // From here on the columns show registers. Without this exit a row found by the sweep but not
    // yet read would show zeros as if measured.
    if (!answered(b))
        return {};
    switch (column) {
    case State: {
        // LinkGood is passed even for a lost ballast: the cell tells the last state read, and the
        // loss shows in the row's colour and the last column.
        const auto look = DisplayFormat::systemStateLook(DisplayFormat::LinkCondition::LinkGood,
                                                         reg(b, SystemState));
        return look ? look->text : tr("Код состояния %1").arg(reg(b, SystemState));
    }
    case MainsVoltage:
        return DisplayFormat::unsignedText(reg(b, ACVoltage_V));
    case Power:
        return DisplayFormat::unsignedText(reg(b, LoadACPower_Wt));
    case LampCurrent:
        return DisplayFormat::amperesText(reg(b, LampCurrent_mA), QLocale());
    case Temperature:
        return DisplayFormat::signedText(reg(b, Temperature_Deg));
    case LampHours:
        return lampHoursText(b);
    case LampShare: {
        const auto share = lampShare(b);
        return share ? LampLife::shareText(*share) : QString();
    }
    case Flags:
        return flagNames(reg(b, ErrorsFlags));
    case CapturedFlags:
        return flagNames(reg(b, CaptureErrorsFlags));
    default:
        return {};
    }
}

QVariant OverviewModel::sortValue(const PolledBallast &b, int column) const
{
    switch (column) {
    case Address:
        return b.snapshot.slave;
    case MainsVoltage:
        return reg(b, ACVoltage_V);
    case Power:
        return reg(b, LoadACPower_Wt);
    case LampCurrent:
        return reg(b, LampCurrent_mA);
    case Temperature:
        // The register is an unsigned word holding a signed figure: 65531 becomes -5 and sorts
        // below 0, not above every warm ballast.
        return static_cast<int>(static_cast<std::int16_t>(reg(b, Temperature_Deg)));
    case LampHours:
    case LampShare:
        // Total minutes, so 120 h 30 min gives 7230. The share can use the same key, since one
        // rated life applies to all rows and the order is the same.
        return reg(b, LampResource_Hours) * 60 + reg(b, LampResource_Minutes);
    case Flags:
        return reg(b, ErrorsFlags);
    case CapturedFlags:
        return reg(b, CaptureErrorsFlags);
    case LastGood:
        // A ballast with no answer yet gets 0 and so comes first in ascending order.
        return b.lastGood ? static_cast<qlonglong>(b.lastGood->time_since_epoch().count()) : 0;
    default:
        // The remaining columns are texts and sort by what they show.
        return display(b, column);
    }
}

QVariant OverviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PolledBallast &b = mRows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return display(b, index.column());
    case Qt::EditRole:
        return index.column() == Name ? QVariant(name(b.snapshot.slave)) : QVariant();
    case Qt::ToolTipRole:
        return toolTip(b, index.column());
    case SortRole:
        return sortValue(b, index.column());
    case ProblemRole:
        return hasProblem(b);
    case LampShareRole: {
        // No value for a ballast that never answered; its missing registers would otherwise pass
        // for a lamp with 0 hours.
        const auto share = answered(b) ? lampShare(b) : std::nullopt;
        return share ? QVariant(*share) : QVariant();
    }
    case Qt::BackgroundRole:
        return background(b, index.column());
    case Qt::ForegroundRole:
        return foreground(b, index.column());
    case Qt::TextAlignmentRole:
        // Relies on the order of the Column enum: the figures stand together from MainsVoltage to
        // LampShare. A text column put between them would be aligned right too.
        return index.column() >= MainsVoltage && index.column() <= LampShare
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    default:
        return {};
    }
}

// A cell cut to its column's width shows its whole text here.
QVariant OverviewModel::toolTip(const PolledBallast &b, int column) const
{
    // Needs a share, so without a rated life the lamp cells have no tooltip.
    if ((column == LampHours || column == LampShare) && answered(b) && lampShare(b))
        return tr("Ресурс лампы %1 ч: выработано %2")
            .arg(mRatedLampHours)
            .arg(LampLife::shareText(*lampShare(b)));
    if (column == Name || column == Flags || column == CapturedFlags || column == State) {
        const QString text = display(b, column).toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return {};
}

void OverviewFilter::setProblemsOnly(bool on)
{
    // Leaves early when nothing changes, which spares the view a needless pass over all rows.
    if (on == mProblemsOnly)
        return;
    mProblemsOnly = on;
    invalidateFilter();
}

void OverviewFilter::setLampsFrom(std::optional<int> percent)
{
    if (percent == mLampsFrom)
        return;
    mLampsFrom = percent;
    invalidateFilter();
}

bool OverviewFilter::filterAcceptsRow(int row, const QModelIndex &parent) const
{
    if (!mProblemsOnly && !mLampsFrom)
        return true;
    // Column 0 will do, because the model answers both roles used here for the row, whatever the
    // column.
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    if (mProblemsOnly && index.data(OverviewModel::ProblemRole).toBool())
        return true;
    // The row has no problem, or that filter is off. With the lamp filter off too, nothing is left
    // to accept it.
    if (!mLampsFrom)
        return false;
    // Invalid without a rated life or a good answer, and then the row is left out. The tiny
    // addition below absorbs floating-point error: 0.29 * 100.0 comes out just under 29 and must
    // still pass a limit of 29.
    const QVariant share = index.data(OverviewModel::LampShareRole);
    // As its column shows it: a lamp shown at "90 %" is at 90 %.
    return share.isValid() && share.toDouble() * 100.0 + 1e-9 >= *mLampsFrom;
}

} // namespace Project2

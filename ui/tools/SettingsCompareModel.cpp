// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/SettingsCompareModel.h"

#include "texts/SettingCaptions.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace Project2 {

namespace {

// The form's own highlight colours: a differing row stands out without shouting.
const QColor DifferBackground(255, 228, 225); // MistyRose
const QColor DifferText(139, 0, 0);           // DarkRed

} // namespace

// All device values start empty, one place per catalog setting, so that settingAt() can index them
// before anything has been read.
SettingsCompareModel::SettingsCompareModel(QObject *parent)
    : QAbstractTableModel(parent)
    , mDevice(Backup::Settings().size())
    , mOrder(SettingCaptions::groupedOrder())
{}

// A full reset, because the first file takes the row count from 0 to the whole catalog. It must
// come before setDevice(), which walks the rows and so stores nothing while there are none.
void SettingsCompareModel::setFile(const Backup::SettingsFile &file)
{
    beginResetModel();
    mFile = file;
    endResetModel();
}

// Takes values by catalog index and compares them row by row. A list that is too short counts as
// empty for the settings it lacks.
void SettingsCompareModel::setDevice(const Backup::DeviceValues &values)
{
    for (int row = 0; row < rowCount(); ++row) {
        const std::size_t i = settingAt(row);
        const auto next = i < values.size() ? values[i] : std::nullopt;
        if (mDevice[i] == next)
            continue;
        mDevice[i] = next;
        // The whole row is announced, since the mark and the colours depend on the device value as
        // well.
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    }
}

bool SettingsCompareModel::differs(int row) const
{
    // Rows follow the form's groups while the values follow the catalog: if mOrder begins 0, 3, 1,
    // row 1 compares setting 3.
    const std::size_t i = settingAt(row);
    // An empty device value is unequal to any number, so a setting not read from the ballast
    // counts as differing.
    return mDevice[i] != mFile.values[i];
}

int SettingsCompareModel::differences() const
{
    int n = 0;
    for (int row = 0; row < rowCount(); ++row)
        n += differs(row) ? 1 : 0;
    return n;
}

// A linear search back from catalog index to row. A setting absent from mOrder would give
// mOrder.size(), one past the last row.
int SettingsCompareModel::rowOf(const Backup::StoredSetting &setting) const
{
    const std::size_t i = Backup::SettingIndex(setting);
    return static_cast<int>(std::find(mOrder.begin(), mOrder.end(), i) - mOrder.begin());
}

int SettingsCompareModel::rowCount(const QModelIndex &parent) const
{
    // A file holds every stored setting once read; before that the table is empty.
    return parent.isValid() || mFile.values.size() < mOrder.size()
               ? 0
               : static_cast<int>(mOrder.size());
}

int SettingsCompareModel::columnCount(const QModelIndex &parent) const
{
    // Zero under a valid parent, as a flat table's cells have no children.
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SettingsCompareModel::data(const QModelIndex &index, int role) const
{
    // Checked against rowCount() before any indexing: until a file is set there are no rows, and
    // mFile.values may hold nothing.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const std::size_t i = settingAt(index.row());
    const Backup::StoredSetting &setting = Backup::Settings()[i];
    const bool different = differs(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case GroupColumn:
            return SettingCaptions::group(setting);
        case CaptionColumn:
            return SettingCaptions::caption(setting);
        case DeviceColumn:
            return mDevice[i] ? SettingCaptions::value(setting, *mDevice[i], mLocale)
                              : QStringLiteral("—");
        case FileColumn:
            return SettingCaptions::value(setting, mFile.values[i], mLocale);
        case MarkColumn:
            return different ? QStringLiteral("≠") : QString();
        }
        break;
    case Qt::ToolTipRole:
        // The tooltip gives the catalog name and register number, the same for every column.
        return QStringLiteral("%1 (%2)")
            .arg(QString::fromLatin1(setting.name))
            .arg(setting.registerNumber());
    case Qt::BackgroundRole:
        return different ? QBrush(DifferBackground) : QVariant();
    case Qt::ForegroundRole:
        // The background marks the whole row, the dark text only the two values and the mark.
        return different && index.column() >= DeviceColumn ? QBrush(DifferText) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == MarkColumn ? QVariant(Qt::AlignCenter) : QVariant();
    default:
        break;
    }
    return {};
}

QVariant SettingsCompareModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case GroupColumn:
        return tr("Группа");
    case CaptionColumn:
        return tr("Параметр");
    case DeviceColumn:
        return tr("В аппарате");
    case FileColumn:
        return tr("В файле");
    case MarkColumn:
        return tr("Отличие");
    }
    return {};
}

} // namespace Project2

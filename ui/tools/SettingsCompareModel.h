// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsCompare.h"
#include "backup/SettingsFile.h"

#include <QAbstractTableModel>
#include <QLocale>

namespace Project2 {

// The compare table: one row per stored setting, with its group and caption as the form shows
// them, the value in the ballast, the value in the file and a mark where they differ; each of
// the form's groups together (SettingCaptions::groupedOrder()). The ballast's column follows
// setDevice(); only the cells that changed are redrawn.
class SettingsCompareModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { GroupColumn, CaptionColumn, DeviceColumn, FileColumn, MarkColumn, ColumnCount };

    explicit SettingsCompareModel(QObject *parent = nullptr);

    void setFile(const Backup::SettingsFile &file);
    void setDevice(const Backup::DeviceValues &values);
    const Backup::SettingsFile &file() const { return mFile; }
    const Backup::DeviceValues &device() const { return mDevice; }
    int differences() const;
    // The row that shows `setting`.
    int rowOf(const Backup::StoredSetting &setting) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool differs(int row) const;
    std::size_t settingAt(int row) const { return mOrder[static_cast<std::size_t>(row)]; }

    Backup::SettingsFile mFile;
    Backup::DeviceValues mDevice;
    QLocale mLocale;
    const std::vector<std::size_t> mOrder; // row → index into the catalog
};

} // namespace Project2

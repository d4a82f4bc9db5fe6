// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/RestoreRun.h"
#include "backup/SettingsFile.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace Project2 {

class SettingsCompareModel;
class VexoModbusClass;

// «Сравнить с файлом…»: the ballast's stored settings beside those of a file, live while
// connected, and «Записать в аппарат», which writes the differing settings that the present
// service level may change, reads each back and reports what took. The ballast's own Modbus
// settings are kept unless the user ticks the box for them, and then only go out once nothing
// answers at the file's address: one file often serves a whole line. A non-modal window of its
// own: it reads the link's published holding block, so a change made in the form shows here
// after the next exchange pass; its own requests go through the link under the bus lock.
//
// After a restore it offers the save; the form answers saveRequested with its own save sequence,
// including the reconnection when the ballast's Modbus settings changed.
class SettingsCompareWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsCompareWindow(VexoModbusClass &link, QWidget *parent = nullptr);
    ~SettingsCompareWindow() override;

    void setFile(const Backup::SettingsFile &file, const QString &path);
    const SettingsCompareModel &model() const { return *mModel; }

    // One refresh from the link's holding block (the timer's work; public for tests).
    void refreshFromLink();
    // «Записать в аппарат».
    void restoreToDevice();
    const Backup::RestoreReport &lastReport() const { return mReport; }

signals:
    // The user accepted the offered save; lineSettingsChanged when the restore wrote any of the
    // ballast's Modbus settings, so the connection must follow them.
    void saveRequested(bool lineSettingsChanged);

private:
    void buildLayout();
    void showSummary();
    void report(const QString &line);
    bool newAddressFree(const Backup::RestorePlan &plan);

    VexoModbusClass &mLink;
    SettingsCompareModel *mModel;
    Backup::RestoreReport mReport;
    bool mLineSettingsWritten = false;
    QLabel *mHeader;
    QTableView *mTable;
    QLabel *mSummary;
    QCheckBox *mLineSettingsBox;
    QPushButton *mRestoreButton;
    QPushButton *mSaveButton;
    QPlainTextEdit *mReportBox;
    QTimer *mTimer;
};

} // namespace Project2

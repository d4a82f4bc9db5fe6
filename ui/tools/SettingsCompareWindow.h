// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/LineAddressCheck.h"
#include "backup/RestoreRun.h"
#include "backup/SettingsFile.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace Project2 {

class DeviceSession;
class SettingsCompareModel;
class VexoModbusClass;

// «Сравнить с файлом…»: the ballast's stored settings beside those of a file, live while
// connected, and «Записать в аппарат», which writes the differing settings that the present
// service level may change, reads each back and reports what took. The ballast's own Modbus
// settings are kept unless the user ticks the box for them, and then only go out once nothing
// answers at the file's address: one file often serves a whole line. A non-modal window of its
// own: it reads the link's published holding block, so a change made in the form shows here
// after the next exchange pass. The restore (Backup::RestoreFile, the one vexo-cli runs too)
// runs on the session's exchange thread between two passes; the window never waits for it.
//
// After a restore it offers the save; the form answers saveRequested with the one save sequence,
// which follows the ballast's new Modbus settings when the restore wrote any.
class SettingsCompareWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsCompareWindow(VexoModbusClass &link, QWidget *parent = nullptr);
    // The form's: the session says when the line was connected anew or turned to another address.
    explicit SettingsCompareWindow(DeviceSession &session, QWidget *parent = nullptr);
    ~SettingsCompareWindow() override;

    void setFile(const Backup::SettingsFile &file, const QString &path);
    const SettingsCompareModel &model() const { return *mModel; }

    // One refresh from the link's holding block (the timer's work; public for tests).
    void refreshFromLink();
    // «Записать в аппарат»: the restore runs on the session's exchange thread (a bare link's on a
    // thread of its own); the window shows its progress and its end.
    void restoreToDevice();
    bool restoring() const;
    // «Остановить запись»: the setting being written is finished and read back, the rest is not
    // written.
    void stopRestore();
    const Backup::RestoreReport &lastReport() const { return mReport; }

signals:
    // The user accepted the offered save; lineSettingsChanged when the restore wrote any of the
    // ballast's Modbus settings, so the connection must follow them.
    void saveRequested(bool lineSettingsChanged);

private:
    // Which ballast the comparison on screen was made with.
    struct BallastMark
    {
        std::uint64_t generation = 0;
        int address = 0;
        std::string device;
        std::string firmware;
        bool operator==(const BallastMark &) const = default;
    };
    SettingsCompareWindow(VexoModbusClass &link, DeviceSession *session, QWidget *parent);

    // What the restore hands back to the window: it runs where the line is talked on (the
    // session's exchange thread; a thread of its own for a bare link) and never touches the
    // window, which looks at this on its own timer. Outlives a window closed meanwhile.
    struct RestoreJob
    {
        std::stop_source stop;
        std::mutex lock; // guards what follows
        std::size_t done = 0;
        std::size_t of = 0;
        bool finished = false;
        bool ballastChanged = false; // reconnected or readdressed before it began: nothing written
        Backup::FileRestore run;
    };
    void runOnTheLine(std::function<void()> job);
    void watchRestore();
    void showRestoring(bool running);
    void showProgress(std::size_t done, std::size_t of);
    void finishRestore(const Backup::FileRestore &run);
    void reportAddressCheck(const Backup::FileRestore &run);
    void reportBallastChanged();
    void reportWrites(const Backup::RestorePlan &plan);
    BallastMark currentMark() const;
    bool stillTheComparedBallast();
    void buildLayout();
    void showSummary();
    void report(const QString &line);

    VexoModbusClass &mLink;
    DeviceSession *const mSession;
    std::optional<BallastMark> mComparedWith; // none before the first good comparison
    SettingsCompareModel *mModel;
    Backup::RestoreReport mReport;
    bool mLineSettingsWritten = false;
    QLabel *mHeader;
    QTableView *mTable;
    QLabel *mSummary;
    QCheckBox *mLineSettingsBox;
    QPushButton *mRestoreButton;
    QPushButton *mStopButton;
    QPushButton *mSaveButton;
    QPlainTextEdit *mReportBox;
    QTimer *mTimer;
    QTimer *mRestoreWatch;
    bool mRestoreRunning = false;
    std::shared_ptr<RestoreJob> mJob;
    std::jthread mRestoreThread; // a bare link's; last: it ends before anything it uses
};

} // namespace Project2

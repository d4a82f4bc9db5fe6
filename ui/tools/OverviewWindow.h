// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsFile.h"
#include "model/ServiceLevel.h"
#include "session/BatchJob.h"
#include "session/BusPoller.h"
#include "session/BusRecorder.h"
#include "session/BusSweep.h"
#include "ui/tools/BatchResultText.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <mutex>
#include <thread>

class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QResizeEvent;
class QSpinBox;
class QPushButton;
class QTableView;
class QTimer;

namespace Project2 {

class BatchWindow;
class DeviceSession;
class OverviewFilter;
class OverviewModel;
namespace Trends {
class BallastsTrendsWindow;
}

// «Вид» → «Все аппараты на линии»: every ballast on the form's open line, one row each. A sweep
// of the addresses (those found on the last visit to this port first) fills the list as they
// answer; then they are read in turn, one compact block each, through the session's line between
// the form's own requests. Double-click or Enter opens a ballast in the form, which then follows
// that address; the overview stays live. Its own thread does the line work; the window reads
// what it published on a timer.
//
// The engineer names the ballasts (F2 or the menu) and sets the rated life of the site's lamps;
// both are remembered per line. While the form's line is closed the rows keep their last values,
// greyed, and the reading goes on with the same ballasts once it is open again. The right-click
// menu works on the selected rows: back up, compare with a file, restore a file (service mode),
// reset the lamp time (super-service mode), each a batch in a window of its own while the overview
// goes on reading (OverviewWindow_Batch).
class OverviewWindow : public QWidget
{
    Q_OBJECT

public:
    explicit OverviewWindow(DeviceSession &session, QWidget *parent = nullptr);
    ~OverviewWindow() override;

    // Starts a sweep (then the reading) on the session's open line; says why not otherwise.
    void sweep();
    bool busy() const;
    const OverviewModel &model() const { return *mModel; }
    QTableView *table() const { return mTable; }
    // Takes what the worker published (the timer's work; public for tests).
    void refresh();
    // One value of every ballast read, on one chart (the ballasts are recorded while read).
    Trends::BallastsTrendsWindow *openTrends();

    // Fits the columns to their contents within the table's width: the long texts (names,
    // states, flag lists) give way and elide, with the whole text in their tooltip.
    void fitColumns();

    // The line the names and the rated life belong to: the port's path or the gateway's address.
    const std::string &line() const { return mPort; }
    QString labelOf(int address) const; // "7 «Реактор 2, лампа 7»"
    void setRatedLampHours(int hours);
    std::vector<int> selectedAddresses() const;

    // The batches on the given ballasts, each in its own window (shown, running).
    BatchWindow *backUp(const std::vector<int> &addresses, const QString &folder);
    BatchWindow *compareWith(const std::vector<int> &addresses, const Backup::SettingsFile &file);
    BatchWindow *restore(const std::vector<int> &addresses, const Backup::SettingsFile &file);
    BatchWindow *resetLampTime(const std::vector<int> &addresses);
    // The question a reset asks first: every address with its name and its lamp's hours now.
    QString lampResetQuestion(const std::vector<int> &addresses) const;
    // The right-click menu for these ballasts; a batch the form's service level does not allow
    // is shown disabled, saying what it needs.
    QMenu *contextMenu(const std::vector<int> &addresses);

signals:
    void openBallast(int address);
    // A ballast was given a name, or its name was changed or removed.
    void namesChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Shared
    {
        std::mutex lock;
        std::vector<SweptBallast> found;
        SweepProgress progress;
        bool sweeping = false;
        std::string lineError;
        std::shared_ptr<BusPoller> poller;
    };

    void buildLayout();
    void stopWorker();
    void work(std::stop_token stop, BusSweep::Options options);
    void rememberAddresses(const std::vector<int> &addresses);
    std::vector<int> rememberedAddresses() const;
    void activated(const QModelIndex &index);
    void nameEdited(int address, const QString &name);
    void ratedLifeEdited(int hours);
    void loadLineNotes();
    bool lineChangedUnderUs(bool sweeping, bool reading, const std::string &lineError) const;
    bool showLineClosed(const std::shared_ptr<BusPoller> &poller);
    QString closedLineText() const;
    void lampFilterChanged();
    int headingWidth(int column) const;
    int neededWidth(int column) const;

    // OverviewWindow_Batch.cpp
    void showContextMenu(const QPoint &position);
    void askBackUp(const std::vector<int> &addresses);
    void askCompare(const std::vector<int> &addresses);
    void askRestore(const std::vector<int> &addresses);
    void askLampReset(const std::vector<int> &addresses);
    void editName(int address);
    BatchWindow *startBatch(BatchResultText::Kind kind, const std::vector<int> &addresses,
                            BatchJob::Action action);
    ServiceLevel formLevel() const;

    DeviceSession &mSession;
    std::string mPort;
    std::shared_ptr<Shared> mShared;
    std::jthread mWorker;
    bool mRemembered = false;
    bool mSweepRefused = false; // asked to search with the line closed; said why not
    int mSizedRows = -1;        // the row count the columns were last fitted to
    OverviewModel *mModel;
    OverviewFilter *mFilter;
    QLabel *mStatus;
    QProgressBar *mProgress;
    QPushButton *mSweepButton;
    QCheckBox *mProblemsOnly;
    QCheckBox *mLampsDue;
    QSpinBox *mLampsDueFrom;
    QSpinBox *mRatedLife;
    QTableView *mTable;
    QTimer *mTimer;
    std::shared_ptr<BusRecorder> mBusRecorder; // of the line last swept
    QPointer<Trends::BallastsTrendsWindow> mTrends;
};

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "session/BusPoller.h"
#include "session/BusRecorder.h"
#include "session/BusSweep.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <mutex>
#include <thread>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace Project2 {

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

signals:
    void openBallast(int address);

protected:
    void closeEvent(QCloseEvent *event) override;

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

    DeviceSession &mSession;
    std::string mPort;
    std::shared_ptr<Shared> mShared;
    std::jthread mWorker;
    bool mRemembered = false;
    int mSizedRows = -1; // the row count the columns were last fitted to
    OverviewModel *mModel;
    OverviewFilter *mFilter;
    QLabel *mStatus;
    QProgressBar *mProgress;
    QPushButton *mSweepButton;
    QCheckBox *mProblemsOnly;
    QTableView *mTable;
    QTimer *mTimer;
    std::shared_ptr<BusRecorder> mBusRecorder; // of the line last swept
    QPointer<Trends::BallastsTrendsWindow> mTrends;
};

} // namespace Project2

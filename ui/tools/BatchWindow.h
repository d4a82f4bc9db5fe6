// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "session/BatchJob.h"
#include "ui/tools/BatchResultText.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTimer;

namespace Project2 {

// One batch on many ballasts, as its own window: a bar of the ballasts done, a cancel button, and
// one row per ballast saying what was done and what was not, filled in as each finishes. The job
// runs on a thread of its own, sharing the line request by request; closing the window cancels it
// (a ballast being written is finished first: its writes are read back and its login given back).
class BatchWindow : public QWidget
{
    Q_OBJECT

public:
    using Kind = BatchResultText::Kind;
    // `labelOf` names a ballast in the rows (its address and the engineer's name for it).
    BatchWindow(Kind kind, std::vector<int> addresses, BatchJob::Action action,
                std::function<QString(int)> labelOf, QWidget *parent = nullptr);
    ~BatchWindow() override;

    void start();
    void cancel();
    bool running() const;
    // The report so far: every ballast, those not yet done as not attempted.
    BatchReport report() const;
    QTreeWidget *results() const { return mResults; }
    // Takes what the job published (the timer's work; public for tests).
    void refresh();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Shared
    {
        std::mutex lock;
        BatchReport report;
        BatchProgress progress;
        bool running = false;
    };

    void buildLayout();
    void showRow(int row, const BallastResult &r, bool lineClosed, int current);

    Kind mKind;
    std::vector<int> mAddresses;
    BatchJob::Action mAction;
    std::function<QString(int)> mLabelOf;
    std::shared_ptr<Shared> mShared;
    std::jthread mWorker;
    bool mCloseWhenStopped = false; // closed by the user while the job still ran
    QLabel *mSummary;
    QProgressBar *mProgress;
    QPushButton *mCancel;
    QTreeWidget *mResults;
    QTimer *mTimer;
};

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/BatchWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Project2 {

namespace {

enum ResultColumn { Ballast, Type, Result, Details, ColumnCount };

QColor toneColour(BatchResultText::Tone tone)
{
    switch (tone) {
    case BatchResultText::Tone::Good:
        return QColor(210, 240, 210);
    case BatchResultText::Tone::Notice:
        return QColor(255, 226, 140);
    case BatchResultText::Tone::Bad:
        return QColor(255, 205, 205);
    case BatchResultText::Tone::Neutral:
        break;
    }
    return {};
}

} // namespace

BatchWindow::BatchWindow(Kind kind, std::vector<int> addresses, BatchJob::Action action,
                         std::function<QString(int)> labelOf, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , mKind(kind)
    , mAddresses(std::move(addresses))
    , mAction(std::move(action))
    , mLabelOf(std::move(labelOf))
    , mShared(std::make_shared<Shared>())
{
    setObjectName(QStringLiteral("batchWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(BatchResultText::title(kind));
    for (const int a : mAddresses)
        mShared->report.ballasts.emplace_back().address = a;
    buildLayout();
    mTimer = new QTimer(this);
    mTimer->setInterval(200);
    connect(mTimer, &QTimer::timeout, this, &BatchWindow::refresh);
    resize(900, 380);
}

BatchWindow::~BatchWindow()
{
    mWorker = std::jthread(); // asks the job to stop and waits for it
}

void BatchWindow::buildLayout()
{
    mProgress = new QProgressBar(this);
    mProgress->setRange(0, static_cast<int>(mAddresses.size()));
    mProgress->setValue(0);
    mCancel = new QPushButton(tr("Отменить"), this);
    mCancel->setObjectName(QStringLiteral("batchCancel"));
    connect(mCancel, &QPushButton::clicked, this, &BatchWindow::cancel);
    mSummary = new QLabel(this);
    mSummary->setObjectName(QStringLiteral("batchSummary"));
    mSummary->setTextFormat(Qt::PlainText);
    mSummary->setWordWrap(true);

    mResults = new QTreeWidget(this);
    mResults->setObjectName(QStringLiteral("batchResults"));
    mResults->setRootIsDecorated(false);
    mResults->setUniformRowHeights(true);
    mResults->setColumnCount(ColumnCount);
    mResults->setHeaderLabels({tr("Аппарат"), tr("Тип"), tr("Результат"), tr("Подробно")});
    mResults->header()->setStretchLastSection(true);
    for (std::size_t i = 0; i < mAddresses.size(); ++i)
        showRow(static_cast<int>(i), mShared->report.ballasts[i], false, 0);

    auto *top = new QHBoxLayout;
    top->addWidget(mProgress, 1);
    top->addWidget(mCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(mSummary);
    layout->addWidget(mResults);
}

void BatchWindow::start()
{
    if (mWorker.joinable())
        return;
    {
        const std::lock_guard lock(mShared->lock);
        mShared->running = true;
    }
    const std::shared_ptr<Shared> shared = mShared;
    mWorker =
        std::jthread([shared, addresses = mAddresses, action = mAction](std::stop_token stop) {
            BatchJob job(addresses, action);
            const BatchReport report =
                job.run(stop, [&](const BatchProgress &p, const BallastResult *finished) {
                    const std::lock_guard lock(shared->lock);
                    shared->progress = p;
                    if (finished)
                        for (BallastResult &r : shared->report.ballasts)
                            if (r.address == finished->address)
                                r = *finished;
                });
            const std::lock_guard lock(shared->lock);
            shared->report = report;
            shared->running = false;
        });
    mTimer->start();
    refresh();
}

void BatchWindow::cancel()
{
    mWorker.request_stop();
    mCancel->setEnabled(false);
    mCancel->setText(tr("Отменяется…"));
}

bool BatchWindow::running() const
{
    const std::lock_guard lock(mShared->lock);
    return mShared->running;
}

BatchReport BatchWindow::report() const
{
    const std::lock_guard lock(mShared->lock);
    return mShared->report;
}

void BatchWindow::refresh()
{
    BatchReport report;
    BatchProgress progress;
    bool running = false;
    {
        const std::lock_guard lock(mShared->lock);
        report = mShared->report;
        progress = mShared->progress;
        running = mShared->running;
    }
    for (std::size_t i = 0; i < report.ballasts.size(); ++i)
        showRow(static_cast<int>(i), report.ballasts[i], report.lineClosed,
                running ? progress.address : -1);
    mProgress->setValue(static_cast<int>(progress.done));
    mProgress->setFormat(running && progress.address != 0
                             ? tr("%v из %m, аппарат %1").arg(mLabelOf(progress.address))
                             : tr("%v из %m"));
    mSummary->setText(BatchResultText::summary(mKind, report, running));
    if (!running && mWorker.joinable()) {
        mTimer->stop();
        mWorker.join();
        mCancel->setEnabled(true);
        mCancel->setText(tr("Закрыть"));
        disconnect(mCancel, &QPushButton::clicked, this, &BatchWindow::cancel);
        connect(mCancel, &QPushButton::clicked, this, &QWidget::close);
        for (int c = 0; c < Details; ++c)
            mResults->resizeColumnToContents(c);
        if (mCloseWhenStopped)
            close();
    }
}

// `current`: the address being worked on; -1 once the job has ended, so the ballasts it did not
// reach are told as such rather than as waiting.
void BatchWindow::showRow(int row, const BallastResult &r, bool lineClosed, int current)
{
    QTreeWidgetItem *item = mResults->topLevelItem(row);
    if (!item)
        item = new QTreeWidgetItem(mResults);
    item->setText(Ballast, mLabelOf(r.address));
    item->setText(Type, QString::fromStdString(r.deviceType));
    const bool waiting = current >= 0 && r.outcome == BallastResult::Outcome::NotAttempted;
    item->setText(Result, !waiting               ? BatchResultText::result(mKind, r, lineClosed)
                          : r.address == current ? tr("Выполняется…")
                                                 : tr("Ожидает очереди"));
    const QString details = BatchResultText::details(mKind, r);
    item->setText(Details, details);
    item->setToolTip(Details, details);
    const QColor colour = toneColour(BatchResultText::tone(r));
    for (int c = 0; c < ColumnCount; ++c) {
        item->setBackground(c, colour.isValid() ? QBrush(colour) : QBrush());
        item->setForeground(c, colour.isValid() ? QBrush(Qt::black) : QBrush());
    }
}

// A job still on a ballast finishes that ballast (a save can take seconds): the window goes out
// of sight at once and is gone once the job has stopped, rather than holding up the window's
// thread while it waits.
void BatchWindow::closeEvent(QCloseEvent *event)
{
    mWorker.request_stop();
    if (running()) {
        mCloseWhenStopped = true;
        hide();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace Project2

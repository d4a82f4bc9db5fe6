// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/DeviceFinder.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace Project2 {

class DeviceSession;

// «Найти аппарат…»: looks for a ballast on the chosen port over the line settings and addresses,
// on a thread of its own, and lists what it finds. Only it talks on the port meanwhile: the
// window disconnects its link before the search starts (`releaseLine`). The rate and the range of
// addresses can be narrowed to what the user knows; a connect hands the settings over and closes
// the window, as does Esc (which stops a search first).
class FinderWindow : public QWidget
{
    Q_OBJECT

public:
    // `releaseLine` closes the window's own link and says whether the port is free; the
    // session's frame log (the line view's) sees every probe.
    FinderWindow(DeviceSession &session, QString port, std::function<bool()> releaseLine,
                 QWidget *parent = nullptr);
    ~FinderWindow() override;

    // What the connection panel shows: tried first after the factory settings and address.
    void setEntered(const LineSettings &line, int address);
    ProbePlanner::Options options() const;

    void start();
    void stop();
    bool running() const { return mRunning; }
    const std::vector<FoundDevice> &found() const { return mFound; }
    const QListWidget *resultList() const { return mResults; }
    QString statusText() const;

    // «Найдено: 19200, 8E1, адрес 12, UVB-800 X»
    static QString foundText(const FoundDevice &device);
    static QString adviceText(const FinderReport &report);

signals:
    // «Подключиться с этими настройками»
    void connectRequested(const Project2::LineSettings &line, int address);
    void finished();

private:
    void buildLayout();
    void showProgress(const FinderProgress &progress);
    void addFound(const FoundDevice &device);
    void showReport(const FinderReport &report);
    void connectChosen();
    void showTime();
    void showLikelyHint();
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    QString mPort;
    std::function<bool()> mReleaseLine;
    FrameObserver *mForward;
    std::jthread mWorker;
    bool mRunning = false;
    std::vector<FoundDevice> mFound;
    LineSettings mEnteredLine;
    int mEnteredAddress = ProbePlanner::FactoryAddress;
    // The remaining time follows the clock between the worker's reports, and the bar follows
    // the time: it moves while a slow probe runs and never steps back.
    QTimer mClockTimer;
    QElapsedTimer mSinceStart;
    QElapsedTimer mSinceReport;
    std::chrono::milliseconds mReportedLeft{0};
    int mBarShown = 0;

    QLabel *mPortLabel = nullptr;
    QComboBox *mRate = nullptr;
    QCheckBox *mEveryAddress = nullptr;
    QSpinBox *mFirstAddress = nullptr;
    QSpinBox *mLastAddress = nullptr;
    QLabel *mLikelyHint = nullptr;
    QPushButton *mStartStop = nullptr;
    QProgressBar *mProgress = nullptr;
    QLabel *mTrying = nullptr;
    QLabel *mTimeLeft = nullptr;
    QListWidget *mResults = nullptr;
    QLabel *mAdvice = nullptr;
    QPushButton *mConnect = nullptr;
    QPushButton *mClose = nullptr;
};

} // namespace Project2

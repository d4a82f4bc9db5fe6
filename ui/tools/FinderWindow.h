// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/DeviceFinder.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace Project2 {

// «Найти аппарат…»: looks for a ballast on the chosen port over the line settings and addresses,
// on a thread of its own, and lists what it finds. Only it talks on the port meanwhile: the
// window disconnects its link before the search starts (`releaseLine`).
class FinderWindow : public QWidget
{
    Q_OBJECT

public:
    // `releaseLine` closes the window's own link and says whether the port is free;
    // `forward` is the line view's log, which sees every probe.
    FinderWindow(QString port, std::function<bool()> releaseLine, FrameObserver *forward,
                 QWidget *parent = nullptr);
    ~FinderWindow() override;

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

    QString mPort;
    std::function<bool()> mReleaseLine;
    FrameObserver *mForward;
    std::jthread mWorker;
    bool mRunning = false;
    std::vector<FoundDevice> mFound;

    QLabel *mPortLabel = nullptr;
    QCheckBox *mEveryAddress = nullptr;
    QPushButton *mStartStop = nullptr;
    QProgressBar *mProgress = nullptr;
    QLabel *mTrying = nullptr;
    QLabel *mTimeLeft = nullptr;
    QListWidget *mResults = nullptr;
    QLabel *mAdvice = nullptr;
    QPushButton *mConnect = nullptr;
};

} // namespace Project2

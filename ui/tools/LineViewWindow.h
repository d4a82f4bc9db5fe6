// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/tools/LineViewModel.h"

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace Project2 {

class DeviceSession;

// «Обмен по линии»: every frame the tool sends and receives, live, decoded and coloured by
// outcome, with the line's statistics since connect. Non-modal; it reads the frame log only,
// in batches, so an open view never slows the exchange.
class LineViewWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int BatchIntervalMs = 20;
    static constexpr std::size_t BatchLimit = 500;
    // The register filter's range: input registers from 30001, holding registers to 49999.
    static constexpr int FirstRegisterNumber = 30001;
    static constexpr int LastRegisterNumber = 49999;

    // The session's frame log keeps frames from the view's first opening on: what came before is
    // only in the statistics, and the view says so.
    explicit LineViewWindow(DeviceSession &session, QWidget *parent = nullptr);
    ~LineViewWindow() override;

    LineViewModel &model() { return mModel; }
    QTableView *table() const { return mTable; }
    // Takes the next batch now (the timer does it every BatchIntervalMs).
    void refresh();
    void copySelected() const;
    // Writes the rows shown to `path`; false with the reason in `error`.
    bool saveTo(const QString &path, QString *error) const;

private:
    void buildLayout();
    void applyFilter();
    void saveToFile();
    void showStatistics();

    const FrameLog &mLog;
    LineViewModel mModel;
    QTimer mBatchTimer;
    QTableView *mTable = nullptr;
    QPushButton *mPause = nullptr;
    QCheckBox *mErrorsOnly = nullptr;
    QComboBox *mFunction = nullptr;
    QCheckBox *mRangeOn = nullptr;
    QSpinBox *mFirstRegister = nullptr;
    QSpinBox *mLastRegister = nullptr;
    QLabel *mStatistics = nullptr;
    bool mFollow = true; // auto-scroll while the view sits at its bottom
};

} // namespace Project2

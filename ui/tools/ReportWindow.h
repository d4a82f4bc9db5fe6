// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsFile.h"
#include "ui/tools/ReportJob.h"

#include <QWidget>

#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace Project2 {

class DeviceSession;

// «Файл» → «Отчёт о посещении…»: the fields an engineer fills once (remembered) and the remark
// of this visit; the form's ballast, or every ballast of the reactor with a summary page; a
// settings file as "before"; then the PDF, or a print preview with printing. The work runs in a
// ReportJob, its progress shown here, and can be stopped.
class ReportWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ReportWindow(DeviceSession &session, QWidget *parent = nullptr);
    ~ReportWindow() override;

    // The form's one report window, made on first use and brought to the front.
    static ReportWindow *showFor(DeviceSession &session, QWidget *form);

    // Writes the PDF at `path` without asking for a name (the save button asks first).
    void writePdf(const QString &path);
    bool busy() const { return mJob != nullptr; }
    QString statusText() const;

private:
    void buildLayout();
    void loadRemembered();
    void rememberFields() const;
    ReportJob::Request request() const;
    void start(ReportJob::Request request);
    void poll();
    void finished(const ReportJob::Progress &progress);
    void chooseSavePath();
    void choosePreview();
    void chooseBefore();
    void clearBefore();
    void takeAddressesFromOverview();
    void showPreview(std::shared_ptr<const Report::Report> report);
    void setWorking(bool working);

    DeviceSession &mSession;
    std::unique_ptr<ReportJob> mJob;
    bool mPreviewWanted = false;
    QString mWrittenPath;
    std::optional<Backup::SettingsFile> mBefore;

    QLineEdit *mCompany;
    QLineEdit *mEngineer;
    QLineEdit *mSite;
    QLineEdit *mReactor;
    QPlainTextEdit *mRemark;
    QSpinBox *mLampLife;
    QRadioButton *mOneBallast;
    QRadioButton *mWholeReactor;
    QLineEdit *mAddresses;
    QCheckBox *mSummaryOnly;
    QLabel *mBeforeName;
    QPushButton *mBeforeClear;
    QPushButton *mPreview;
    QPushButton *mSave;
    QPushButton *mStop;
    QProgressBar *mProgress;
    QLabel *mStatus;
    QTimer *mTimer;
};

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/ReportWindow.h"

#include "backup/SettingsFileReader.h"
#include "report/LineReading.h"
#include "report/ReportDocument.h"
#include "report/ReportSettings.h"
#include "session/DeviceSession.h"
#include "ui/LastFolder.h"
#include "ui/tools/BallastNames.h"
#include "ui/tools/OverviewModel.h"
#include "ui/tools/OverviewWindow.h"
#include "ui/tools/SettingsFileDialogs.h"
#include "ui/tools/WindowFit.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace Project2 {

namespace {

// Collects the visit's fields, runs a ReportJob from them and shows its outcome. The save and
// preview buttons both build a request() and pass it to start(), which refuses a second job while
// one exists, remembers the fields and starts the timer. On each tick poll() copies the job's
// progress into the bar and the status line; a final phase goes to finished(), which takes the
// report, drops the job and either opens the preview or names the written file. The widgets belong
// to the UI thread, and the job reaches them only through this polling.
std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Writes the addresses as a short list with runs joined: {1,2,3,7,9,10} gives "1-3,7,9-10". The
// input must be in ascending order, as a run is found only between neighbours; an empty list gives
// an empty string.
QString addressListText(const std::vector<int> &addresses)
{
    QStringList parts;
    for (std::size_t i = 0; i < addresses.size();) {
        std::size_t j = i;
        // Leaves j on the last address of the run that starts at i. For 1,2,3,7 it goes from 0 to
        // 2, and the next round begins at 7.
        while (j + 1 < addresses.size() && addresses[j + 1] == addresses[j] + 1)
            ++j;
        parts << (j == i ? QString::number(addresses[i])
                         : QStringLiteral("%1-%2").arg(addresses[i]).arg(addresses[j]));
        i = j + 1;
    }
    return parts.join(QLatin1Char(','));
}

} // namespace

ReportWindow::ReportWindow(DeviceSession &session, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , mSession(session)
{
    setObjectName(QStringLiteral("ReportWindow"));
    setWindowTitle(tr("Отчёт о посещении"));
    // The layout comes first: loadRemembered() writes into the widgets it creates.
    buildLayout();
    loadRemembered();
    // Only set up here. It ticks from start() to finished(), so an idle window does no polling.
    mTimer = new QTimer(this);
    mTimer->setInterval(50);
    connect(mTimer, &QTimer::timeout, this, &ReportWindow::poll);
    fitToolWindow(*this, QSize(560, 600));
}

// Destroying the window destroys a running job too, which asks its thread to stop and blocks until
// that thread has ended.
ReportWindow::~ReportWindow() = default;

// The form is the window's parent, so it also deletes it. The session is held by reference and
// must outlive the window.
ReportWindow *ReportWindow::showFor(DeviceSession &session, QWidget *form)
{
    // Found by the object name that the constructor sets; without that name every call would make
    // another window.
    auto *window =
        form->findChild<ReportWindow *>(QStringLiteral("ReportWindow"), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new ReportWindow(session, form);
    // Done on every showing, not just the first, so an overview opened later can still fill an
    // address field left empty.
    window->takeAddressesFromOverview();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void ReportWindow::buildLayout()
{
    auto *visit = new QGroupBox(tr("Посещение"));
    auto *fields = new QFormLayout(visit);
    // Adds one labelled text field to the visit group and returns it; the form layout gives it its
    // parent.
    const auto line = [&](const char *name, const QString &label) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QLatin1String(name));
        fields->addRow(label, edit);
        return edit;
    };
    mCompany = line("company", tr("Компания:"));
    mEngineer = line("engineer", tr("Инженер:"));
    mSite = line("site", tr("Объект:"));
    mReactor = line("reactor", tr("Реактор или линия:"));
    mRemark = new QPlainTextEdit;
    mRemark->setObjectName(QStringLiteral("remark"));
    mRemark->setPlaceholderText(tr("Что найдено, что сделано, когда приехать снова"));
    mRemark->setFixedHeight(80);
    fields->addRow(tr("Замечания:"), mRemark);

    auto *scope = new QGroupBox(tr("Аппараты"));
    auto *scopeLayout = new QFormLayout(scope);
    mOneBallast = new QRadioButton(tr("Аппарат на форме: запись посещения и настройки"));
    mOneBallast->setObjectName(QStringLiteral("oneBallast"));
    mOneBallast->setChecked(true);
    // The two buttons share a parent and so exclude each other. The rest of the code asks only
    // this one which scope is chosen.
    mWholeReactor = new QRadioButton(tr("Весь реактор: сводка и страница на каждый аппарат"));
    mWholeReactor->setObjectName(QStringLiteral("wholeReactor"));
    scopeLayout->addRow(mOneBallast);
    scopeLayout->addRow(mWholeReactor);
    mAddresses = new QLineEdit;
    mAddresses->setObjectName(QStringLiteral("addresses"));
    mAddresses->setPlaceholderText(tr("например 1-12"));
    scopeLayout->addRow(tr("Адреса:"), mAddresses);
    mSummaryOnly = new QCheckBox(tr("Только сводка"));
    mSummaryOnly->setObjectName(QStringLiteral("summaryOnly"));
    scopeLayout->addRow(mSummaryOnly);
    mLampLife = new QSpinBox;
    mLampLife->setObjectName(QStringLiteral("lampLife"));
    // The lowest value, 0, is displayed as the special text "не задан" and goes into the request
    // as 0.
    mLampLife->setRange(0, 65535);
    mLampLife->setSuffix(tr(" ч"));
    mLampLife->setSpecialValueText(tr("не задан"));
    scopeLayout->addRow(tr("Ресурс лампы:"), mLampLife);
    const auto enableReactor = [this] {
        mAddresses->setEnabled(mWholeReactor->isChecked());
        mSummaryOnly->setEnabled(mWholeReactor->isChecked());
    };
    connect(mWholeReactor, &QRadioButton::toggled, this, enableReactor);
    // Called once by hand: no toggled signal has come yet, and the reactor's fields would
    // otherwise start enabled beside the one-ballast choice.
    enableReactor();

    auto *before = new QHBoxLayout;
    mBeforeName = new QLabel(tr("Настройки «до»: из записи посещения"));
    mBeforeName->setObjectName(QStringLiteral("beforeName"));
    auto *beforeChoose = new QPushButton(tr("Из файла…"));
    connect(beforeChoose, &QPushButton::clicked, this, &ReportWindow::chooseBefore);
    mBeforeClear = new QPushButton(tr("Из записи"));
    mBeforeClear->setEnabled(false);
    connect(mBeforeClear, &QPushButton::clicked, this, &ReportWindow::clearBefore);
    // A settings file as "before" is the form's ballast's; a reactor's pages have none.
    connect(mWholeReactor, &QRadioButton::toggled, beforeChoose, &QWidget::setDisabled);
    connect(mWholeReactor, &QRadioButton::toggled, mBeforeName, &QWidget::setDisabled);
    before->addWidget(mBeforeName, 1);
    before->addWidget(beforeChoose);
    before->addWidget(mBeforeClear);

    mProgress = new QProgressBar;
    mProgress->setObjectName(QStringLiteral("progress"));
    mProgress->setVisible(false);
    mStatus = new QLabel;
    mStatus->setObjectName(QStringLiteral("status"));
    mStatus->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    mPreview = new QPushButton(tr("Просмотр и печать…"));
    mPreview->setObjectName(QStringLiteral("preview"));
    mSave = new QPushButton(tr("Сохранить PDF…"));
    mSave->setObjectName(QStringLiteral("savePdf"));
    mSave->setDefault(true);
    mStop = new QPushButton(tr("Остановить"));
    mStop->setObjectName(QStringLiteral("stop"));
    mStop->setVisible(false);
    connect(mPreview, &QPushButton::clicked, this, &ReportWindow::choosePreview);
    connect(mSave, &QPushButton::clicked, this, &ReportWindow::chooseSavePath);
    // Only asks the job to stop. The window stays in its working state until poll() sees the final
    // phase.
    connect(mStop, &QPushButton::clicked, this, [this] {
        if (mJob)
            mJob->stop();
    });
    buttons->addStretch();
    buttons->addWidget(mStop);
    buttons->addWidget(mPreview);
    buttons->addWidget(mSave);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(visit);
    layout->addWidget(scope);
    layout->addLayout(before);
    layout->addWidget(mProgress);
    layout->addWidget(mStatus);
    layout->addStretch();
    layout->addLayout(buttons);
}

// The remark isn't restored, as it belongs to one visit.
void ReportWindow::loadRemembered()
{
    const Report::VisitInfo visit = Report::rememberedVisit();
    mCompany->setText(QString::fromStdString(visit.company));
    mEngineer->setText(QString::fromStdString(visit.engineer));
    mSite->setText(QString::fromStdString(visit.site));
    mReactor->setText(QString::fromStdString(visit.reactor));
    mLampLife->setValue(visit.lampLifeHours);
}

void ReportWindow::rememberFields() const
{
    Report::rememberVisit(request().visit);
}

// Fills the address field from the overview window if the form has one. An address list already
// typed is kept, so showing the window again doesn't undo the engineer's choice.
void ReportWindow::takeAddressesFromOverview()
{
    if (!mAddresses->text().trimmed().isEmpty() || !parentWidget())
        return;
    const auto *overview = parentWidget()->findChild<OverviewWindow *>();
    if (!overview)
        return;
    std::vector<int> addresses;
    for (const PolledBallast &b : overview->model().ballasts())
        addresses.push_back(b.snapshot.slave);
    // addressListText() joins only neighbours that rise by one, so the order of the overview's
    // list must not matter here.
    std::sort(addresses.begin(), addresses.end());
    mAddresses->setText(addressListText(addresses));
    // With addresses known the whole reactor becomes the chosen scope; an empty overview leaves
    // the choice alone.
    if (!addresses.empty())
        mWholeReactor->setChecked(true);
}

// Reads the widgets into a request the job can own, so later edits in the window don't reach a
// running job. The PDF path stays empty here, which means gathering only; writePdf() fills it in.
ReportJob::Request ReportWindow::request() const
{
    ReportJob::Request r;
    r.visit.company = mCompany->text().trimmed().toStdString();
    r.visit.engineer = mEngineer->text().trimmed().toStdString();
    r.visit.site = mSite->text().trimmed().toStdString();
    r.visit.reactor = mReactor->text().trimmed().toStdString();
    r.visit.remark = mRemark->toPlainText().trimmed().toStdString();
    r.visit.lampLifeHours = mLampLife->value();
    r.visit.wallMs = nowMs();
    r.reactor = mWholeReactor->isChecked();
    // The box keeps its tick while disabled, so it counts only together with the reactor choice.
    r.summaryOnly = r.reactor && mSummaryOnly->isChecked();
    // Spaces are dropped from a copy of the text, so "1, 3, 7 - 9" is parsed as "1,3,7-9" while
    // the field stays as typed.
    if (r.reactor)
        r.addresses =
            Report::parseAddressList(mAddresses->text().remove(QLatin1Char(' ')).toStdString());
    // Passed on for a reactor too, where the job doesn't use it: only the form's ballast is given
    // a "before".
    r.before = mBefore;
    // The names the engineer gave the ballasts of this line, in the overview.
    for (const auto &[address, name] : BallastNames(mSession.endpoint().port).all())
        r.names[address] = name.toStdString();
    return r;
}

// The one place where a job is made. It returns without starting one while another exists or when
// a reactor has no addresses; in the second case the status line says what to enter.
void ReportWindow::start(ReportJob::Request r)
{
    if (mJob)
        return;
    if (r.reactor && r.addresses.empty()) {
        mStatus->setText(tr("Укажите адреса аппаратов реактора, например 1-12 или 1,3,7-9."));
        mAddresses->setFocus();
        return;
    }
    // Comes after the checks, so a refused start leaves the remembered fields as they were.
    rememberFields();
    // Kept before the request is moved into the job; finished() needs the path for its message.
    mWrittenPath = r.pdfPath;
    mJob = std::make_unique<ReportJob>(mSession, std::move(r));
    setWorking(true);
    mTimer->start();
    // Shows the first state at once and not one timer interval later.
    poll();
}

void ReportWindow::setWorking(bool working)
{
    mProgress->setVisible(working);
    mStop->setVisible(working);
    mPreview->setEnabled(!working);
    mSave->setEnabled(!working);
}

void ReportWindow::poll()
{
    if (!mJob)
        return;
    const ReportJob::Progress p = mJob->progress();
    // A range of 0 to 0 would turn the bar into Qt's endless busy indicator. The form's ballast
    // publishes no total while it is gathered, so the upper end is kept at 1 or more.
    mProgress->setRange(0, std::max(p.total, 1));
    mProgress->setValue(p.done);
    switch (p.phase) {
    case ReportJob::Phase::Reading:
        mStatus->setText(tr("Чтение аппаратов: %1 из %2").arg(p.done).arg(p.total));
        return;
    case ReportJob::Phase::Pages:
        mStatus->setText(tr("Страницы отчёта: %1 из %2").arg(p.done).arg(p.total));
        return;
    case ReportJob::Phase::Done:
    case ReportJob::Phase::Failed:
    case ReportJob::Phase::Stopped:
        finished(p);
        return;
    }
}

// Brings the window back to idle and then shows the outcome. It works on the copy of the progress
// made by poll(), which stays valid after the job is gone.
void ReportWindow::finished(const ReportJob::Progress &p)
{
    mTimer->stop();
    // Taken before the job is destroyed; the shared pointer then keeps the report alive for the
    // preview.
    const std::shared_ptr<const Report::Report> report = mJob->report();
    // Joins the thread. The final phase is the last thing run() publishes, so the wait is short.
    mJob.reset();
    setWorking(false);
    if (p.phase == ReportJob::Phase::Failed) {
        // The job supplies this text ready for display, both for gathering errors and for those of
        // the PDF writer.
        mStatus->setText(p.error);
        return;
    }
    if (p.phase == ReportJob::Phase::Stopped) {
        mStatus->setText(tr("Отчёт остановлен; файл не записан."));
        return;
    }
    if (mPreviewWanted) {
        mPreviewWanted = false;
        mStatus->clear();
        showPreview(report);
        return;
    }
    mStatus->setText(tr("Отчёт записан: %1").arg(QDir::toNativeSeparators(mWrittenPath)));
}

QString ReportWindow::statusText() const
{
    return mStatus->text();
}

// Returns as soon as the job has started; busy() and statusText() tell how it goes on. While
// another job runs the call has no effect.
void ReportWindow::writePdf(const QString &path)
{
    ReportJob::Request r = request();
    r.pdfPath = path;
    start(std::move(r));
}

void ReportWindow::chooseSavePath()
{
    // An ISO date in the suggested name makes a folder of reports sort by day.
    const QString name = tr("Отчёт %1.pdf").arg(QDate::currentDate().toString(Qt::ISODate));
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Сохранить отчёт"), LastFolder::pathFor(name), tr("Документ PDF (*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    LastFolder::remember(path);
    writePdf(path);
}

void ReportWindow::choosePreview()
{
    mPreviewWanted = true;
    start(request());
}

// The pages are laid out again for the printer the user picks; a reactor's 32 eight-hour charts
// take a fraction of a second, which the preview may spend on the UI thread.
void ReportWindow::showPreview(std::shared_ptr<const Report::Report> report)
{
    if (!report)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    // Declared after the printer and so destroyed before it, as the dialog uses the printer by
    // pointer.
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(tr("Отчёт о посещении"));
    // The dialog may ask for the pages more than once, for example after a change of paper. The
    // handler holds its own share of the report and paints it anew each time.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [report](QPrinter *to) { Report::paintReport(*report, *to); });
    preview.exec();
}

// A file that can't be read leaves the earlier choice in force: mBefore and its label change only
// after a successful read.
void ReportWindow::chooseBefore()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Настройки до посещения"), LastFolder::pathFor(),
                                     tr("Настройки аппарата (*.json);;Все файлы (*)"));
    if (path.isEmpty())
        return;
    LastFolder::remember(path);
    const Backup::ReadResult read = Backup::LoadSettingsFile(path.toStdString());
    if (!read) {
        mStatus->setText(tr("Файл «%1» не принят: %2")
                             .arg(QFileInfo(path).fileName(),
                                  SettingsFileDialogs::DescribeProblem(*read.problem)));
        return;
    }
    mBefore = read.file;
    mBeforeName->setText(tr("Настройки «до»: %1").arg(QFileInfo(path).fileName()));
    mBeforeClear->setEnabled(true);
    mStatus->clear();
}

// Returns to the default, in which the request carries no settings file; the label is put back to
// match.
void ReportWindow::clearBefore()
{
    mBefore.reset();
    mBeforeName->setText(tr("Настройки «до»: из записи посещения"));
    mBeforeClear->setEnabled(false);
}

} // namespace Project2

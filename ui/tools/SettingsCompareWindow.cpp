// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/SettingsCompareWindow.h"

#include "backup/DeviceSettings.h"
#include "link/VexoModbusClass.h"
#include "model/RegisterMap.h"
#include "session/DeviceSession.h"
#include "texts/SettingCaptions.h"
#include "ui/tools/SettingsCompareModel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace Project2 {

namespace {

// As often as the form refreshes itself.
constexpr int RefreshMs = 500;
// How often a running restore's progress is looked at.
constexpr int RestoreWatchMs = 50;

// The group is part of the name, so report lines stay clear where two groups use the same caption.
QString name(const Backup::StoredSetting &setting)
{
    return SettingCaptions::group(setting) + QStringLiteral(" / ") +
           SettingCaptions::caption(setting);
}

QString shown(const Backup::StoredSetting &setting, std::uint16_t raw)
{
    return SettingCaptions::value(setting, raw, QLocale());
}

// The settings as the holding block image holds them; empty while the link is not good.
Backup::DeviceValues valuesFromImage(const VexoModbusClass &link)
{
    // One empty value per setting, so every early return and every register outside the image
    // reads as "not known".
    Backup::DeviceValues values(Backup::Settings().size());
    if (!link.Connected() || !link.bConnectStatus)
        return values;
    const auto image = link.WorkHoldingInputRegister();
    for (const Backup::StoredSetting &setting : Backup::Settings()) {
        // The image begins at the first holding register, so a setting five registers after it is
        // image[5].
        const std::size_t i = setting.registerNumber() - RegisterMap::FirstHoldingRegister;
        if (i < image.size())
            values[Backup::SettingIndex(setting)] = image[i];
    }
    return values;
}

} // namespace

// For a bare link: restores run on the window's own thread, and the ballast is recognised by its
// address and not by a session's generation.
SettingsCompareWindow::SettingsCompareWindow(VexoModbusClass &link, QWidget *parent)
    : SettingsCompareWindow(link, nullptr, parent)
{}

SettingsCompareWindow::SettingsCompareWindow(DeviceSession &session, QWidget *parent)
    : SettingsCompareWindow(session.VexoModbus, &session, parent)
{}

// Both public constructors end here. A null session is the sign of a bare link that currentMark()
// and runOnTheLine() look for.
SettingsCompareWindow::SettingsCompareWindow(VexoModbusClass &link, DeviceSession *session,
                                             QWidget *parent)
    : QWidget(parent, Qt::Window)
    , mLink(link)
    , mSession(session)
    , mModel(new SettingsCompareModel(this))
    , mHeader(new QLabel(this))
    , mTable(new QTableView(this))
    , mSummary(new QLabel(this))
    , mLineSettingsBox(new QCheckBox(
          tr("Записать и настройки Modbus (адрес, скорость, четность, стоповые биты)"), this))
    , mRestoreButton(new QPushButton(tr("Записать в аппарат"), this))
    , mStopButton(new QPushButton(tr("Остановить запись"), this))
    , mSaveButton(new QPushButton(tr("Сохранить настройки в аппарате"), this))
    , mReportBox(new QPlainTextEdit(this))
    , mTimer(new QTimer(this))
    , mRestoreWatch(new QTimer(this))
{
    setWindowTitle(tr("Сравнение с файлом настроек"));
    // The header quotes the file: its names are shown as written, never as markup.
    mHeader->setTextFormat(Qt::PlainText);
    buildLayout();
    connect(mRestoreButton, &QPushButton::clicked, this, &SettingsCompareWindow::restoreToDevice);
    connect(mStopButton, &QPushButton::clicked, this, &SettingsCompareWindow::stopRestore);
    // The window doesn't save by itself. It hides the offer, so one press gives one request, and
    // tells the receiver whether line settings were among those written.
    connect(mSaveButton, &QPushButton::clicked, this, [this] {
        mSaveButton->hide();
        emit saveRequested(mLineSettingsWritten);
    });
    connect(mTimer, &QTimer::timeout, this, &SettingsCompareWindow::refreshFromLink);
    // Runs for the window's whole life, during a restore too; then the table keeps following the
    // ballast while the summary line is left to the progress.
    mTimer->start(RefreshMs);
    // Started with each restore and stopped by watchRestore() once the job has finished.
    mRestoreWatch->setInterval(RestoreWatchMs);
    connect(mRestoreWatch, &QTimer::timeout, this, &SettingsCompareWindow::watchRestore);
}

// A restore still running stops between two settings; it reports to nobody.
SettingsCompareWindow::~SettingsCompareWindow()
{
    if (mJob)
        mJob->stop.request_stop();
    // Assigning an empty thread joins the old one. With a session there is no thread to join and
    // the job may still be running; it holds its own share of the RestoreJob and no pointer to the
    // window.
    mRestoreThread = {};
}

void SettingsCompareWindow::buildLayout()
{
    // Set before the resize modes below: those name single columns, and the header has sections
    // only once a model supplies them.
    mTable->setModel(mModel);
    mTable->verticalHeader()->hide();
    mTable->setSelectionMode(QAbstractItemView::NoSelection);
    mTable->setFocusPolicy(Qt::NoFocus);
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Captions as wide as they are, the two values share the rest, the mark stays narrow.
    QHeaderView *header = mTable->horizontalHeader();
    // The call for all columns comes first, as it would override the two set singly after it.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(SettingsCompareModel::DeviceColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(SettingsCompareModel::FileColumn, QHeaderView::Stretch);
    mTable->verticalHeader()->setDefaultSectionSize(mTable->fontMetrics().height() + 6);
    mReportBox->setReadOnly(true);
    // Beyond 500 lines the oldest are dropped from the report.
    mReportBox->setMaximumBlockCount(500);
    mReportBox->setPlaceholderText(tr("Здесь будет отчет о записи в аппарат"));
    mSaveButton->hide();
    mLineSettingsBox->setObjectName(QStringLiteral("checkBoxRestoreLineSettings"));
    mLineSettingsBox->setToolTip(tr(
        "Адрес, скорость, четность и стоповые биты из файла. Без отметки аппарат сохраняет свои: "
        "один файл часто служит всем аппаратам линии, а два аппарата на одном адресе "
        "недоступны оба. С отметкой адрес из файла сначала проверяется: на нем никто не "
        "должен отвечать."));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(mSummary, 1);
    buttons->addWidget(mLineSettingsBox);
    buttons->addWidget(mSaveButton);
    buttons->addWidget(mRestoreButton);
    buttons->addWidget(mStopButton);
    mStopButton->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mHeader);
    layout->addWidget(mTable, 3);
    layout->addLayout(buttons);
    layout->addWidget(mReportBox, 1);
    resize(1060, 690);
}

// The file goes into the model first, since rows exist only with a file. The mark is then
// forgotten, and the refresh at the end takes a new one if a ballast is answering.
void SettingsCompareWindow::setFile(const Backup::SettingsFile &file, const QString &path)
{
    mModel->setFile(file);
    mComparedWith.reset();
    // All four texts go into one arg() call, so a "%2" inside a file's own text is shown as it is
    // and not filled in.
    mHeader->setText(tr("Файл: %1 — аппарат «%2», ПО «%3», прочитан %4")
                         .arg(QFileInfo(path).fileName(), QString::fromStdString(file.deviceType),
                              QString::fromStdString(file.firmware),
                              QString::fromStdString(file.readAt)));
    refreshFromLink();
}

void SettingsCompareWindow::refreshFromLink()
{
    mModel->setDevice(valuesFromImage(mLink));
    // Only the first good refresh after setFile() sets the mark. Later ones leave it, or a changed
    // ballast would be accepted before the user had been told.
    if (!mComparedWith && mLink.Connected() && mLink.bConnectStatus)
        mComparedWith = currentMark();
    showSummary();
}

void SettingsCompareWindow::showSummary()
{
    if (mRestoreRunning)
        return; // the summary line shows the restore's progress meanwhile
    // The link is asked first: without it all device values are empty, and every row would count
    // as a difference.
    const bool linkGood = mLink.Connected() && mLink.bConnectStatus;
    const int differing = mModel->differences();
    if (!linkGood)
        mSummary->setText(tr("Нет связи с аппаратом"));
    else if (differing == 0)
        mSummary->setText(tr("Все настройки совпадают с файлом"));
    else
        mSummary->setText(tr("Отличаются: %1 из %2").arg(differing).arg(mModel->rowCount()));
    // Nothing can be written without a link, and with no differences there is nothing to write.
    mRestoreButton->setEnabled(linkGood && differing > 0);
}

void SettingsCompareWindow::report(const QString &line)
{
    mReportBox->appendPlainText(line);
}

// With a session its generation covers another address too, and leaves out the save's own
// move of the ballast to the address it was just given.
SettingsCompareWindow::BallastMark SettingsCompareWindow::currentMark() const
{
    // The address is left at 0 on purpose, so that a change of address counts only through the
    // generation.
    if (mSession)
        return {mSession->connectionGeneration(), 0, mLink.sDeviceName(),
                mLink.sDeviceSoftVersion()};
    return {0, mLink.UnitIdentifier.load(), mLink.sDeviceName(), mLink.sDeviceSoftVersion()};
}

// The user decided on the comparison they saw. After a reconnection, another address or another
// ballast answering, that may have been another ballast's: nothing is written until they have
// looked at the comparison made with the one that answers now.
bool SettingsCompareWindow::stillTheComparedBallast()
{
    // After a reconnection the generation goes, say, from 4 to 5. The first press finds the marks
    // unequal, stores the new one and reports it; a second press finds them equal and goes on. A
    // mark never taken counts as unequal too.
    const BallastMark now = currentMark();
    if (mComparedWith == now)
        return true;
    mComparedWith = now;
    reportBallastChanged();
    return false;
}

// Names the ballast that answers now. mComparedWith must already hold the new mark, as both
// callers see to, because the device name is read from it.
void SettingsCompareWindow::reportBallastChanged()
{
    report(tr("После сравнения аппарат был переподключен или сменился (адрес %1, «%2»). Ничего не "
              "записано: проверьте сравнение с этим аппаратом и нажмите «Записать в аппарат» "
              "снова.")
               .arg(mLink.UnitIdentifier.load())
               .arg(QString::fromStdString(mComparedWith->device)));
}

// Where the line is talked on: the session's exchange thread, between two of its passes, or
// for a bare link a thread of the window's own, whose requests take turns with others' under the
// bus lock.
void SettingsCompareWindow::runOnTheLine(std::function<void()> job)
{
    if (mSession) {
        mSession->post(std::move(job));
        return;
    }
    // watchRestore() has already joined the previous thread, so this assignment has none to wait
    // for.
    mRestoreThread = std::jthread(std::move(job));
}

// Prepares everything on the UI thread, hands the writing to the line's thread and returns. From
// then on the two sides meet only in the RestoreJob, under its lock, and watchRestore() brings the
// result back.
void SettingsCompareWindow::restoreToDevice()
{
    if (restoring())
        return;
    // The last run's text, save offer and results go first. The check below may then write its own
    // message into an empty box.
    mReportBox->clear();
    mSaveButton->hide();
    mReport = {};
    if (!stillTheComparedBallast())
        return;

    std::uint16_t login = 0;
    // A login cell that gives no value is passed as no login at all, and not as the 0 the variable
    // starts with.
    const Backup::Level level = serviceLevelFromLogin(
        InputServiceLogin.GetValue(login) ? std::optional<std::uint16_t>(login) : std::nullopt);
    const auto policy = mLineSettingsBox->isChecked() ? Backup::LineSettingsPolicy::Restore
                                                      : Backup::LineSettingsPolicy::Keep;
    // Set before the job is handed over: it blocks a second start and keeps the refresh timer from
    // writing over the progress line.
    showRestoring(true);
    report(tr("Запись в аппарат…"));
    mJob = std::make_shared<RestoreJob>();
    // The ballast the user compared with is the one written to: a connection opened anew or
    // turned to another address between the press and the job's turn writes nothing.
    const std::uint64_t generation = mSession ? mSession->connectionGeneration() : 0;
    // Captures the file by value and shares the job, without capturing the window, so the window
    // may change its file or close while this runs. The link and the session are used directly and
    // must outlive the job.
    runOnTheLine([job = mJob, &link = mLink, session = mSession, generation, level, policy,
                  file = mModel->file()] {
        // Checked again on the line's thread, as the job may have waited behind other work while
        // the connection changed. A bare link has no generation, so this step is passed over.
        if (session && session->connectionGeneration() != generation) {
            const std::lock_guard guard(job->lock);
            job->ballastChanged = true;
            job->finished = true;
            return;
        }
        Backup::RestoreOptions options;
        // Gives the total for the progress line. Both callbacks run on the line's thread, hence
        // the lock.
        options.started = [&job](std::size_t planned) {
            const std::lock_guard guard(job->lock);
            job->of = planned;
        };
        options.progress = [&job](const Backup::WriteResult &) {
            const std::lock_guard guard(job->lock);
            ++job->done;
        };
        // Runs without the lock. The callbacks take it themselves, and the UI thread must be able
        // to read the progress in the meantime.
        Backup::FileRestore run =
            Backup::RestoreFile(link, file, level, policy, job->stop.get_token(), options);
        const std::lock_guard guard(job->lock);
        // The result is stored before finished is set and under the same lock, so whoever sees
        // finished finds the result complete.
        job->run = std::move(run);
        job->finished = true;
    });
    mRestoreWatch->start();
}

// The progress line, and the report once the job is over.
void SettingsCompareWindow::watchRestore()
{
    if (!mJob)
        return;
    std::unique_lock guard(mJob->lock);
    if (!mJob->finished) {
        const std::size_t done = mJob->done;
        const std::size_t of = mJob->of;
        // The numbers are copied out and the lock released before the label is touched, so the
        // writing thread isn't held up by drawing.
        guard.unlock();
        // Until the first result comes there is nothing to count and the summary keeps its text;
        // after three of twelve it reads "3 из 12".
        if (done > 0)
            showProgress(done, of);
        return;
    }
    const bool changed = mJob->ballastChanged;
    const Backup::FileRestore run = std::move(mJob->run);
    // Must come before mJob.reset(): if this is the last share of the job, its mutex is destroyed
    // there and may not be locked then.
    guard.unlock();
    mRestoreWatch->stop();
    mJob.reset();
    // Only a bare link has a thread here. It has already set finished, so the join is short.
    if (mRestoreThread.joinable())
        mRestoreThread.join();
    // Nothing was written. The new ballast's mark is stored so that the next press, made after a
    // look at the refreshed table, is accepted.
    if (changed) {
        mReportBox->clear();
        showRestoring(false);
        mComparedWith = currentMark();
        reportBallastChanged();
        return;
    }
    finishRestore(run);
}

bool SettingsCompareWindow::restoring() const
{
    return mRestoreRunning;
}

// Asks for a stop and returns. The button stays disabled to show that the press was taken, until
// the next restore enables it again.
void SettingsCompareWindow::stopRestore()
{
    if (mJob)
        mJob->stop.request_stop();
    mStopButton->setEnabled(false);
}

void SettingsCompareWindow::showRestoring(bool running)
{
    // Changed first, because showSummary() at the end does nothing while a restore counts as
    // running.
    mRestoreRunning = running;
    mRestoreButton->setVisible(!running);
    mLineSettingsBox->setEnabled(!running);
    mStopButton->setVisible(running);
    mStopButton->setEnabled(running);
    if (!running)
        showSummary();
}

void SettingsCompareWindow::showProgress(std::size_t done, std::size_t of)
{
    mSummary->setText(tr("Запись в аппарат: %1 из %2").arg(done).arg(of));
}

// Tells how the check of the file's address went. run.newAddress must be set: the callers come
// here after testing it or when the restore ended over the address.
void SettingsCompareWindow::reportAddressCheck(const Backup::FileRestore &run)
{
    const auto address = *run.newAddress;
    switch (run.addressCheck.verdict) {
    case Backup::AddressCheck::Verdict::Free:
        report(tr("Адрес %1 свободен на линии.").arg(address));
        return;
    case Backup::AddressCheck::Verdict::Taken:
        report(tr("Адрес %1 из файла занят: на нем отвечает другое устройство. Ничего не "
                  "записано.")
                   .arg(address));
        return;
    // Leaves the switch for the message below: an address that couldn't be checked is treated like
    // a taken one, with nothing written.
    case Backup::AddressCheck::Verdict::Unknown:
        break;
    }
    report(tr("Не удалось проверить, свободен ли адрес %1: нет связи с линией. Ничего не "
              "записано.")
               .arg(address));
}

// Gives one line for each attempted setting, then those skipped for their access level and those
// kept as the ballast has them. Along the way it finds out whether a line setting was written,
// which decides the wording of the save offer.
void SettingsCompareWindow::reportWrites(const Backup::RestorePlan &plan)
{
    using Outcome = Backup::WriteResult::Outcome;
    // Cleared for every run, or an earlier restore of line settings would still promise a
    // reconnection.
    mLineSettingsWritten = false;
    for (const Backup::WriteResult &w : mReport.writes) {
        const QString setting = name(*w.setting);
        switch (w.outcome) {
        case Outcome::Took:
            report(tr("%1: записано %2").arg(setting, shown(*w.setting, w.value)));
            mLineSettingsWritten = mLineSettingsWritten || Backup::IsLineSetting(*w.setting);
            break;
        // The ballast accepted the write but read back another value. Both are shown, and it
        // counts as written, since the ballast's setting was changed.
        case Outcome::Changed:
            report(tr("%1: записано %2, аппарат хранит %3")
                       .arg(setting, shown(*w.setting, w.value), shown(*w.setting, *w.readBack)));
            mLineSettingsWritten = mLineSettingsWritten || Backup::IsLineSetting(*w.setting);
            break;
        case Outcome::Refused:
            report(tr("%1: аппарат отказал (код %2)").arg(setting).arg(w.exceptionCode));
            break;
        case Outcome::NotWritten:
            report(tr("%1: не записано, аппарат не ответил").arg(setting));
            break;
        case Outcome::Unconfirmed:
            report(tr("%1: записано, но не прочитано обратно: аппарат не ответил").arg(setting));
            break;
        case Outcome::NotAttempted:
            report(tr("%1: не записано").arg(setting));
            break;
        }
    }
    for (const auto &s : plan.skipped)
        report(tr("%1: пропущено, изменяется только в %2")
                   .arg(name(*s.setting), SettingCaptions::levelName(s.required)));
    // For these the ballast's value and the file's stand side by side; the first is left blank if
    // it wasn't read.
    for (const auto &k : plan.keptLine)
        report(tr("%1: оставлено как в аппарате (%2), в файле %3")
                   .arg(name(*k.setting), k.device ? shown(*k.setting, *k.device) : QString(),
                        shown(*k.setting, k.value)));
    if (!plan.keptLine.empty())
        report(tr("Настройки Modbus аппарата оставлены как были."));
}

// Turns the result into the report. Three of the four endings return from the switch with their
// own message; only Ran goes on to the list of writes, the totals and the save offer.
void SettingsCompareWindow::finishRestore(const Backup::FileRestore &run)
{
    using Outcome = Backup::WriteResult::Outcome;
    mReportBox->clear();
    mReport = run.report;
    // Ends the running state first, so the summary line and the restore button are up to date
    // before the report is written.
    showRestoring(false);
    const Backup::RestorePlan &plan = run.plan;
    switch (run.end) {
    case Backup::FileRestore::End::NotRead:
        // A stop during the first reading also ends as NotRead; it is told apart here so that it
        // isn't blamed on a silent ballast.
        if (mReport.stopped) {
            report(tr("Запись остановлена: остальные настройки не записаны."));
            return;
        }
        report(tr("Настройки аппарата не прочитаны: аппарат не ответил. Ничего не записано."));
        return;
    case Backup::FileRestore::End::Refused:
        // Every value out of range is listed, not just the first, so the file can be corrected in
        // one go.
        for (const auto &bad : plan.outOfRange)
            report(tr("%1: значение %2 в файле вне допустимого диапазона (%3)")
                       .arg(name(*bad.setting))
                       .arg(bad.value)
                       .arg(QString::fromStdString(Backup::RangeText(*bad.setting))));
        report(tr("Файл отклонен, ничего не записано."));
        return;
    case Backup::FileRestore::End::AddressNotFree:
        reportAddressCheck(run);
        return;
    case Backup::FileRestore::End::Ran:
        break;
    }
    if (run.newAddress)
        reportAddressCheck(run);
    reportWrites(plan);
    // Took and Changed both count as written: with 3 Took, 1 Changed and 1 Refused the line reads
    // "4 из 5".
    const auto took = mReport.count(Outcome::Took) + mReport.count(Outcome::Changed);
    report(tr("Записано %1 из %2.").arg(took).arg(mReport.writes.size()));
    if (mReport.stopped)
        report(tr("Запись остановлена: остальные настройки не записаны."));
    if (mReport.lineLost)
        report(tr("Связь с аппаратом прервалась; незаписанные настройки можно записать снова."));
    // The save is offered only if something was written. With line settings among it the label
    // also announces the reconnection.
    if (took > 0) {
        report(tr("Записанные настройки действуют до выключения аппарата, пока их не сохранить."));
        mSaveButton->setText(mLineSettingsWritten ? tr("Сохранить в аппарате и переподключиться")
                                                  : tr("Сохранить настройки в аппарате"));
        mSaveButton->show();
    }
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The recorder's side of the window: the hook on the device link, the autosave, the trends
// window, saving and opening recordings.
#include "ui/MyForm.h"

#include "BuildConfig.h"
#include "record/CsvFormat.h"
#include "ui/LastFolder.h"
#include "ui/PlainMessageBox.h"
#include "ui/StatusText.h"
#include "ui/trends/RecordingLoader.h"
#include "ui/trends/TrendsWindow.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardPaths>

#include <chrono>
#include <limits>

namespace Project2 {

namespace {

constexpr int AutosaveFlushMs = 2000; // a crash loses at most this much of a session
const QString AutosaveKey = QStringLiteral("recorder/autosave");

QSettings settings()
{
    return QSettings(QStringLiteral("vexo-control"), QStringLiteral("vexo-control"));
}

QString refusalText(Record::Csv::Refusal refusal, const std::string &detail, const QString &path)
{
    using Record::Csv::Refusal;
    const QString name = QFileInfo(path).fileName();
    switch (refusal) {
    case Refusal::CannotOpen:
        return MyForm::tr("Не удалось открыть %1: %2").arg(name, QString::fromStdString(detail));
    case Refusal::NotARecording:
        return MyForm::tr("%1 — не запись UV VEXO Control.").arg(name);
    case Refusal::UnsupportedVersion:
        return MyForm::tr("%1 записан в формате версии %2, эта программа его не знает.")
            .arg(name, QString::fromStdString(detail));
    case Refusal::NoColumns:
        return MyForm::tr("В %1 нет строки с названиями столбцов.").arg(name);
    case Refusal::None:
        break;
    }
    return {};
}

// What is wrong with the line where the reading stopped, in the window's words.
QString problemText(const Record::Csv::BadLine &bad)
{
    using Problem = Record::Csv::BadLine::Problem;
    const QString field = QString::fromStdString(bad.field);
    switch (bad.problem) {
    case Problem::Time:
        return MyForm::tr("время time_utc не в виде ISO 8601 UTC");
    case Problem::Ms:
        return MyForm::tr("ms — не целое число");
    case Problem::MsRange:
        return MyForm::tr("ms меньше нуля или больше ста лет");
    case Problem::Status:
        return MyForm::tr("неизвестный статус «%1»").arg(field);
    case Problem::BackInTime:
        return MyForm::tr("время ms идёт назад");
    case Problem::Value:
        return MyForm::tr("в столбце %1 не значение регистра").arg(field);
    case Problem::EventKind:
        return MyForm::tr("неизвестное событие «%1»").arg(field);
    case Problem::EventCode:
        return MyForm::tr("код события — не номер регистра или флага");
    case Problem::OldValue:
        return MyForm::tr("old — не число");
    case Problem::NewValue:
        return MyForm::tr("new — не число");
    case Problem::OpenQuote:
        return MyForm::tr("не закрыта кавычка");
    case Problem::TooLong:
        return MyForm::tr("строка длиннее %1 байт").arg(Record::Csv::MaxLineBytes);
    }
    return {};
}

} // namespace

QString MyForm::autosaveDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recordings/");
}

// Runs before the exchange thread starts: the autosave has every pass from the first one on. A
// write error comes on the autosave's thread; the session hands it to the window on its own
// (autosaveFailed()).
void MyForm::connectRecorder()
{
    deviceSession->startAutosave(QFile::encodeName(autosaveDirectory()).toStdString(),
                                 std::chrono::milliseconds(AutosaveFlushMs));
    deviceSession->setAutosaveOn(settings().value(AutosaveKey, true).toBool());
    if (actionAutosave)
        actionAutosave->setChecked(autosaveOn()); // its toggle changes nothing now
}

// Before the session ends (which writes what is left to the file): recordings being read are
// given up.
void MyForm::disconnectRecorder()
{
    for (Trends::RecordingLoader *loader : findChildren<Trends::RecordingLoader *>()) {
        loader->cancel();
        delete loader->parent(); // its progress dialog
    }
}

// The session has stopped the autosave for this run; it is said once. The live recording goes on,
// and the next start tries again (a full disk is seldom full for ever).
void MyForm::showAutosaveFailure(const Record::AutosaveWriter::Failure &failure)
{
    if (actionAutosave) {
        const QSignalBlocker quiet(actionAutosave); // not the user's choice: not remembered
        actionAutosave->setChecked(false);
    }
    using Step = Record::AutosaveWriter::Failure::Step;
    const QString path = QString::fromStdString(failure.path);
    const QString reason = QString::fromStdString(failure.reason);
    QString what;
    switch (failure.step) {
    case Step::CreateDirectory:
        what = tr("не удалось создать папку %1: %2").arg(path, reason);
        break;
    case Step::CreateFile:
        what = tr("не удалось создать файл %1: %2").arg(path, reason);
        break;
    case Step::Write:
        what = tr("не удалось записать в файл %1: %2").arg(path, reason);
        break;
    }
    const QString text = tr("Автозапись остановлена: %1").arg(what);
    recorder.addEvent(Record::EventKind::Note, 0, {}, {}, text.toStdString());
    auto *box =
        PlainMessageBox::create(QMessageBox::Warning, tr("Автозапись"),
                                text + QStringLiteral("\n\n") +
                                    tr("Запись в памяти продолжается; её можно сохранить через "
                                       "«Файл» → «Сохранить запись…»."),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool MyForm::autosaveOn() const
{
    return deviceSession->autosaveOn();
}

void MyForm::setAutosave(bool on)
{
    if (on == autosaveOn())
        return;
    settings().setValue(AutosaveKey, on);
    deviceSession->setAutosaveOn(on);
}

Trends::TrendsWindow *MyForm::showTrends()
{
    if (!trends)
        trends = std::make_unique<Trends::TrendsWindow>(*deviceSession);
    trends->show();
    trends->raise();
    trends->activateWindow();
    return trends.get();
}

void MyForm::saveRecordingAs()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Сохранить запись"), LastFolder::pathFor(QStringLiteral("vexo-recording.csv")),
        tr("Запись CSV (*.csv)"));
    LastFolder::remember(path);
    if (!path.isEmpty())
        saveRecording(path);
}

bool MyForm::saveRecording(const QString &path)
{
    std::string error;
    if (Record::Csv::writeRecording(QFile::encodeName(path).toStdString(), recorder,
                                    std::numeric_limits<std::int64_t>::min(),
                                    std::numeric_limits<std::int64_t>::max(), error))
        return true;
    PlainMessageBox::ask(this, QMessageBox::Warning, tr("Сохранить запись"),
                         tr("Не удалось записать: %1").arg(QString::fromStdString(error)));
    return false;
}

void MyForm::openRecordingDialog()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Открыть запись"), autosaveDirectory(), tr("Запись CSV (*.csv);;Все файлы (*)"));
    if (!path.isEmpty())
        openRecording(path);
}

// The file is read on the loader's thread while a progress dialog offers to cancel; the window
// opens when it is read (recordingRead).
void MyForm::openRecording(const QString &path)
{
    // The dialog owns the loader and its timer: whatever ends the dialog ends the reading.
    auto *progress = new QProgressDialog(tr("Чтение записи %1…").arg(QFileInfo(path).fileName()),
                                         tr("Отмена"), 0, 1000, this);
    auto *loader = new Trends::RecordingLoader(path, progress);
    progress->setWindowTitle(tr("Открыть запись"));
    progress->setMinimumDuration(400); // a small file opens without it flashing up
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    auto *tick = new QTimer(progress);
    connect(tick, &QTimer::timeout, progress,
            [progress, loader] { progress->setValue(loader->permille()); });
    tick->start(100);
    connect(progress, &QProgressDialog::canceled, progress, [progress, loader] {
        loader->cancel();
        progress->deleteLater();
    });
    connect(loader, &Trends::RecordingLoader::finished, this, [this, loader, progress] {
        progress->deleteLater();
        recordingRead(*loader);
    });
}

// A file that is no recording is refused; one that breaks off opens up to its last good row and
// names the line where it broke; a cancelled reading opens nothing.
void MyForm::recordingRead(Trends::RecordingLoader &loader)
{
    Trends::RecordingLoader::Result read = loader.takeResult();
    if (read.cancelled || loader.cancelled())
        return;
    const QString &path = loader.path();
    if (read.refusal != Record::Csv::Refusal::None) {
        auto *box = PlainMessageBox::create(QMessageBox::Warning, tr("Открыть запись"),
                                            refusalText(read.refusal, read.detail, path),
                                            QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    const QString name = QFileInfo(path).fileName();
    auto window = std::make_unique<Trends::TrendsWindow>(std::move(read.recorder), name);
    Trends::TrendsWindow *shown = window.get();
    replays.push_back(std::move(window));
    shown->show();
    if (const auto &bad = read.badLine) {
        auto *box = PlainMessageBox::create(
            QMessageBox::Warning, tr("Открыть запись"),
            tr("%1 прочитан до строки %2: %3. Показано всё, что записано до неё.")
                .arg(name)
                .arg(bad->line)
                .arg(problemText(*bad)),
            QMessageBox::Ok, shown);
        PlainMessageBox::setInformativeText(
            *box, tr("Строка %1: %2").arg(bad->line).arg(QString::fromStdString(bad->text)));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}

std::vector<Trends::TrendsWindow *> MyForm::replayWindows() const
{
    std::vector<Trends::TrendsWindow *> windows;
    for (const auto &window : replays)
        windows.push_back(window.get());
    return windows;
}

// The save sequence ends with a message on the status line; the log keeps it.
void MyForm::recordSaveOutcome()
{
    recorder.addEvent(
        Record::EventKind::Note, 0, {}, {},
        tr("Сохранение настроек: %1").arg(statusText(VexoModbus.Status())).toStdString());
}

} // namespace Project2

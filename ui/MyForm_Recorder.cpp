// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The recorder's side of the window: the hook on the device link, the autosave, the trends
// window, saving and opening recordings.
#include "ui/MyForm.h"

#include "BuildConfig.h"
#include "record/CsvFormat.h"
#include "ui/trends/TrendsWindow.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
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

QString refusalText(const Record::Csv::ReadResult &read, const QString &path)
{
    using Record::Csv::Refusal;
    const QString name = QFileInfo(path).fileName();
    switch (read.refusal) {
    case Refusal::CannotOpen:
        return MyForm::tr("Не удалось открыть %1: %2")
            .arg(name, QString::fromStdString(read.detail));
    case Refusal::NotARecording:
        return MyForm::tr("%1 — не запись UV VEXO Control.").arg(name);
    case Refusal::UnsupportedVersion:
        return MyForm::tr("%1 записан в формате версии %2, эта программа его не знает.")
            .arg(name, QString::fromStdString(read.detail));
    case Refusal::NoColumns:
        return MyForm::tr("В %1 нет строки с названиями столбцов.").arg(name);
    case Refusal::None:
        break;
    }
    return {};
}

} // namespace

QString MyForm::autosaveDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recordings/");
}

// Runs before the exchange thread starts: the recorder hears every pass from the first one on.
void MyForm::connectRecorder()
{
    VexoModbus.SetPassObserver(&linkRecorder);
    // The failure comes on the autosave's thread; the window hears of it on its own. A window
    // already gone drops the call (it is the context object).
    autosave = std::make_unique<Record::AutosaveWorker>(
        recorder, QFile::encodeName(autosaveDirectory()).toStdString(),
        std::chrono::milliseconds(AutosaveFlushMs),
        [this](const Record::AutosaveWriter::Failure &failure) {
            QMetaObject::invokeMethod(
                this, [this, failure] { autosaveFailed(failure); }, Qt::QueuedConnection);
        });
    autosaveEnabled = settings().value(AutosaveKey, true).toBool();
    if (autosaveEnabled)
        autosave->resume();
    if (actionAutosave)
        actionAutosave->setChecked(autosaveEnabled); // its toggle changes nothing now
}

// After the exchange thread has stopped: what is left goes to the file (the one wait for the disk
// the window makes, at its end), and the link forgets the recorder before either is destroyed.
void MyForm::disconnectRecorder()
{
    VexoModbus.SetPassObserver(nullptr);
    if (autosave)
        autosave->finish();
}

// The autosave stops for this run and says so once; the live recording goes on, and the next
// start tries again (a full disk is seldom full for ever).
void MyForm::autosaveFailed(const Record::AutosaveWriter::Failure &failure)
{
    if (!autosaveEnabled)
        return;
    autosaveEnabled = false;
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
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Автозапись"),
                                text + QStringLiteral("\n\n") +
                                    tr("Запись в памяти продолжается; её можно сохранить через "
                                       "«Файл» → «Сохранить запись…»."),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool MyForm::autosaveOn() const
{
    return autosaveEnabled;
}

void MyForm::setAutosave(bool on)
{
    if (on == autosaveEnabled)
        return;
    autosaveEnabled = on;
    settings().setValue(AutosaveKey, on);
    if (!autosave)
        return;
    // A fresh file from the next sample on, under the current session's header; or the file
    // closed. The worker does either at its next turn: nothing here waits for the disk.
    if (on)
        autosave->resume();
    else
        autosave->pause();
}

Trends::TrendsWindow *MyForm::showTrends()
{
    if (!trends)
        trends = std::make_unique<Trends::TrendsWindow>(recorder);
    trends->show();
    trends->raise();
    trends->activateWindow();
    return trends.get();
}

void MyForm::saveRecordingAs()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Сохранить запись"), QDir::home().filePath(QStringLiteral("vexo-recording.csv")),
        tr("Запись CSV (*.csv)"));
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
    QMessageBox::warning(this, tr("Сохранить запись"),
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

// A file that is no recording is refused; one that breaks off opens up to its last good row and
// says where it broke.
Trends::TrendsWindow *MyForm::openRecording(const QString &path)
{
    Record::Csv::ReadResult read =
        Record::Csv::readRecordingFile(QFile::encodeName(path).toStdString());
    if (read.refusal != Record::Csv::Refusal::None) {
        QMessageBox::warning(this, tr("Открыть запись"), refusalText(read, path));
        return nullptr;
    }
    std::optional<Record::Csv::BadLine> bad = read.recording.badLine;
    auto window = std::make_unique<Trends::TrendsWindow>(std::move(read.recording),
                                                         QFileInfo(path).fileName());
    Trends::TrendsWindow *shown = window.get();
    replays.push_back(std::move(window));
    shown->show();
    if (bad) {
        auto *box = new QMessageBox(QMessageBox::Warning, tr("Открыть запись"),
                                    tr("Запись прочитана до строки %1: дальше файл повреждён (%2).")
                                        .arg(bad->line)
                                        .arg(QString::fromStdString(bad->what)),
                                    QMessageBox::Ok, shown);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    return shown;
}

// The save sequence ends with a message on the status line; the log keeps it.
void MyForm::recordSaveOutcome()
{
    recorder.addEvent(Record::EventKind::Note, 0, {}, {},
                      tr("Сохранение настроек: %1")
                          .arg(QString::fromStdString(VexoModbus.StatusString()))
                          .toStdString());
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/SettingsFileDialogs.h"

#include "backup/DeviceSettings.h"
#include "backup/SettingsFileWriter.h"
#include "link/VexoModbusClass.h"
#include "session/BatchBackup.h"
#include "ui/BusyCursor.h"
#include "ui/LastFolder.h"
#include "ui/PlainMessageBox.h"
#include "ui/tools/BallastNames.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace Project2::SettingsFileDialogs {

namespace {

// The context of this file's texts in the translations.
struct Text
{
    // Gives this struct a static tr() bound to the SettingsFileDialogs context, so the free
    // functions here can translate without being members of a QObject.
    Q_DECLARE_TR_FUNCTIONS(SettingsFileDialogs)
};

QString key(const Backup::FileProblem &p)
{
    return QString::fromStdString(p.key);
}

} // namespace

// The same two strings carry different things by kind: for NewerSchema `found` is the file's
// format version and `expected` the highest one readable, while for OtherDevice they are the
// file's ballast type and the connected one. The switch has no default, so a compiler that checks
// enum switches can point at a kind left without a text.
QString DescribeProblem(const Backup::FileProblem &p)
{
    using K = Backup::FileProblem::Kind;
    const QString expected = QString::fromStdString(p.expected);
    const QString found = QString::fromStdString(p.found);
    switch (p.kind) {
    case K::Unreadable:
        return Text::tr("Файл не удалось прочитать: %1").arg(found);
    case K::TooLarge:
        return Text::tr("Файл слишком велик для файла настроек (%1 байт)").arg(found);
    case K::Syntax:
        // Chained arg() calls replace the lowest place marker left each time, so the free text
        // goes in last: a "%2" inside it can no longer be taken for the column's place.
        return Text::tr("Строка %1, позиция %2: ошибка в записи JSON (%3)")
            .arg(p.line)
            .arg(p.column)
            .arg(found);
    case K::NotSettingsFile:
        return Text::tr("Это не файл настроек аппарата");
    case K::NewerSchema:
        return Text::tr("Файл записан более новой программой (версия формата %1, эта программа "
                        "читает до %2)")
            .arg(found, expected);
    case K::MissingKey:
        return Text::tr("В файле нет ключа %1").arg(key(p));
    case K::UnknownKey:
        return Text::tr("Неизвестный ключ %1").arg(key(p));
    case K::DuplicateKey:
        return Text::tr("Ключ %1 указан дважды").arg(key(p));
    case K::WrongType:
        return Text::tr("Ключ %1: неверный тип значения (нужно: %2)").arg(key(p), expected);
    case K::BadValue:
        // One arg() call with all three strings fills the places in a single pass, so a "%3"
        // within a key or value stays as it is.
        return Text::tr("Ключ %1: недопустимое значение %2 (допустимо: %3)")
            .arg(key(p), found, expected);
    case K::RegisterMismatch:
        return Text::tr("Ключ %1: номер регистра %2 не соответствует параметру (должен быть %3)")
            .arg(key(p), found, expected);
    case K::OtherDevice:
        return Text::tr("Файл сохранен с аппарата «%1», подключен аппарат «%2»")
            .arg(found, expected);
    }
    // Reached only when the kind matches none of the cases above.
    return Text::tr("Файл не прочитан");
}

QString WriteBackup(VexoModbusClass &link, const Endpoint &line, const QString &path)
{
    // Lives until the function returns, so it spans both the reading of the ballast and the
    // writing of the file.
    const BusyCursor busy;
    const Backup::DeviceSnapshot snapshot = Backup::ReadDeviceSnapshot(link.ballast());
    // Checked before anything is built from the snapshot, so an unfinished reading never reaches
    // the disk.
    if (!snapshot.outcome.done())
        return Text::tr("Настройки не прочитаны: аппарат не ответил");
    Backup::SettingsFile file = Backup::MakeSettingsFile(snapshot, line, "vexo-control");
    // The user's name for the ballast is looked up by port and address; it does not come from the
    // snapshot, so it is filled in separately before saving.
    file.name = BallastNames(line.port).name(line.address).toStdString();
    const std::string why = Backup::SaveSettingsFile(file, path.toStdString());
    // An empty string means success here, and the function passes the same convention on to its
    // caller.
    if (!why.empty())
        return Text::tr("Файл не записан: %1").arg(QString::fromStdString(why));
    return {};
}

void SaveDeviceSettings(QWidget *parent, VexoModbusClass &link, const Endpoint &line)
{
    const QString name = QString::fromStdString(BackupFileName(line.address, link.sDeviceName()));
    const QString path = QFileDialog::getSaveFileName(
        parent, Text::tr("Сохранить настройки аппарата"), LastFolder::pathFor(name),
        Text::tr("Настройки аппарата (*.vexo.json);;Все файлы (*)"));
    // A cancelled dialog yields an empty path, and that reaches remember() too, before the check
    // below leaves.
    LastFolder::remember(path);
    if (path.isEmpty())
        return;
    const QString failure = WriteBackup(link, line, path);
    if (failure.isEmpty())
        PlainMessageBox::ask(parent, QMessageBox::Information,
                             Text::tr("Сохранить настройки аппарата"),
                             Text::tr("Настройки аппарата сохранены в файл %1").arg(path));
    else
        PlainMessageBox::ask(parent, QMessageBox::Critical,
                             Text::tr("Сохранить настройки аппарата"), failure);
}

Confirm AskWithMessageBox(QWidget *parent)
{
    // The returned function keeps the bare parent pointer, so it must not be called after that
    // widget is gone. No is the default button, and any answer other than Yes counts as a refusal.
    return [parent](const QString &question) {
        return PlainMessageBox::ask(parent, QMessageBox::Warning, Text::tr("Файл настроек"),
                                    question, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    };
}

std::optional<Backup::SettingsFile> OpenForDevice(QWidget *parent, const QString &path,
                                                  const QString &deviceType, const Confirm &confirm)
{
    Backup::ReadOptions options;
    options.expectedDeviceType = deviceType.toStdString();
    // Each round reads the file again with whatever the user has accepted so far. A file that is
    // both of another type and of a newer format therefore brings two questions, one for each, and
    // is returned by the third reading; a refusal or any other problem ends the loop.
    while (true) {
        const Backup::ReadResult result = Backup::LoadSettingsFile(path.toStdString(), options);
        if (result)
            return result.file;
        using K = Backup::FileProblem::Kind;
        // A result that tests false must carry a problem, since it is dereferenced without a
        // further check.
        const K kind = result.problem->kind;
        if (kind == K::OtherDevice || kind == K::NewerSchema) {
            const QString question =
                SettingsFileDialogs::DescribeProblem(*result.problem) +
                Text::tr(
                    ".\n\nНастройки другого аппарата или более новой программы могут не подойти "
                    "этому аппарату. Всё равно открыть файл?");
            // The conditional picks one of the two flags itself, not a copy, so the assignment
            // sets only the one just agreed to. The flag stays set for later rounds, which keeps
            // the same question from coming back.
            if (!confirm(question))
                return std::nullopt;
            (kind == K::OtherDevice ? options.acceptOtherDevice : options.acceptNewerSchema) = true;
            continue;
        }
        PlainMessageBox::ask(parent, QMessageBox::Critical, Text::tr("Файл настроек"),
                             SettingsFileDialogs::DescribeProblem(*result.problem));
        return std::nullopt;
    }
}

} // namespace Project2::SettingsFileDialogs

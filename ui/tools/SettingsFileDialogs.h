// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsFile.h"
#include "backup/SettingsFileReader.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace Project2 {

class VexoModbusClass;

// The window's side of the settings file: the backup's default name and its writing, and the
// opening of a file with the warnings a user must see before a file of another ballast type or
// a newer format is taken.
namespace SettingsFileDialogs {

// What is wrong with a file, in the window's words, naming the key or line.
QString DescribeProblem(const Backup::FileProblem &problem);

// Reads every setting fresh from the ballast and writes the file; empty, or what went wrong.
QString WriteBackup(VexoModbusClass &link, const Endpoint &line, const QString &path);

// «Сохранить настройки аппарата…»: asks for the file name (the default one offered) and writes
// the backup, telling the user how it went.
void SaveDeviceSettings(QWidget *parent, VexoModbusClass &link, const Endpoint &line);

// Asks the user a yes/no question; true for yes.
using Confirm = std::function<bool(const QString &question)>;
Confirm AskWithMessageBox(QWidget *parent);

// Reads the file for the connected ballast. Another type or a newer format is taken only when
// `confirm` agrees after a clear warning; any other problem is shown and nothing is returned.
std::optional<Backup::SettingsFile> OpenForDevice(QWidget *parent, const QString &path,
                                                  const QString &deviceType,
                                                  const Confirm &confirm);

} // namespace SettingsFileDialogs
} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ballast's settings as a file: the backup, the compare window, and the save it offers after
// a restore, which is the form's own save with its reconnection.
#include "ui/MyForm.h"

#include "ui/LastFolder.h"
#include "ui/tools/SettingsCompareWindow.h"
#include "ui/tools/SettingsFileDialogs.h"
#include "ui_MyForm.h"

#include <QFileDialog>
#include <QMessageBox>

#include <cmath>

namespace Project2 {

// The connection as a settings file records it: the panel's port and line.
Endpoint MyForm::connectionForFile() const
{
    Endpoint line;
    line.port = serialPort1.PortName.toStdString();
    line.address = static_cast<int>(std::lround(ui->numericUpDownMbAdr->value()));
    line.setLine({VexoModbus.Baudrate, VexoModbus.Parity, VexoModbus.StopBits});
    return line;
}

bool MyForm::linkGoodForFile()
{
    if (VexoModbus.Connected() && VexoModbus.bConnectStatus)
        return true;
    QMessageBox::warning(this, tr("Настройки аппарата"),
                         tr("Нет связи с аппаратом. Подключитесь к аппарату и повторите."));
    return false;
}

void MyForm::saveDeviceSettingsToFile()
{
    if (linkGoodForFile())
        SettingsFileDialogs::SaveDeviceSettings(this, VexoModbus, connectionForFile());
}

void MyForm::compareWithFile()
{
    if (!linkGoodForFile())
        return;
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Сравнить с файлом"), LastFolder::pathFor(),
                                     tr("Настройки аппарата (*.vexo.json);;Все файлы (*)"));
    LastFolder::remember(path);
    if (path.isEmpty())
        return;
    const auto file = SettingsFileDialogs::OpenForDevice(
        this, path, QString::fromStdString(VexoModbus.sDeviceName()),
        SettingsFileDialogs::AskWithMessageBox(this));
    if (file)
        openCompareWindow(*file, path);
}

SettingsCompareWindow *MyForm::openCompareWindow(const Backup::SettingsFile &file,
                                                 const QString &path)
{
    if (!compareWindow) {
        compareWindow = new SettingsCompareWindow(*deviceSession, this);
        compareWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(compareWindow.data(), &SettingsCompareWindow::saveRequested, this,
                &MyForm::saveAfterRestore);
    }
    compareWindow->setFile(file, path);
    compareWindow->show();
    compareWindow->raise();
    compareWindow->activateWindow();
    return compareWindow;
}

// The save decides from the ballast's own line registers, so it needs nothing of the form's
// Modbus group. A restore that wrote the ballast's line settings was accepted as "save and
// reconnect": that save follows them whatever the form's box says, and the box stays as the
// user left it.
void MyForm::saveAfterRestore(bool lineSettingsChanged)
{
    saveFollowsRestoredLine = lineSettingsChanged;
    buttonSaveSetting_Click();
    if (!saveRunning() && !CommandSaveSetting.IsPending())
        saveFollowsRestoredLine = false;
}

} // namespace Project2

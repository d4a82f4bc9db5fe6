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

#include <chrono>
#include <cmath>
#include <thread>

namespace Project2 {

namespace {

// How long the offered save waits for the exchange to bring the restored values into the form.
constexpr auto PassWait = std::chrono::seconds(3);

} // namespace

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

// The restore wrote the registers directly; the form's Modbus group, which the save compares
// with the connection, shows them only after the exchange has read them back. So the save waits
// for two passes (the first may have begun before the restore ended) and refreshes the form.
// A restore that wrote the ballast's line settings was accepted as "save and reconnect", so the
// reconnection is allowed for this save.
void MyForm::saveAfterRestore(bool lineSettingsChanged)
{
    if (deviceSession->exchangeRunning()) {
        const std::uint64_t start = deviceSession->completedPasses();
        const auto deadline = std::chrono::steady_clock::now() + PassWait;
        while (deviceSession->completedPasses() < start + 2 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    DisplayMainScreen();
    if (lineSettingsChanged)
        ui->checkBoxAutoConnect->setChecked(true);
    buttonSaveSetting_Click();
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saving the settings in the ballast (with the reconnection that follows new line settings),
// the lamp-time and marks resets, and the calibration coefficients.
#include "ui/MyForm.h"

#include "model/AccessCodes.h"
#include "ui/CalibrationCoefficient.h"
#include "ui/PlainMessageBox.h"
#include "ui/SaveBusy.h"
#include "ui/StatusText.h"
#include "ui_MyForm.h"

#include <QCoreApplication>
#include <QSignalBlocker>

#include <cmath>
#include <optional>

namespace Project2 {

namespace {

// Pictures of the save button (imgLSaveBut) and of the connect button (imgLConDisc).
constexpr int SavePictureInProgress = 2;
constexpr int ConnectPictureConnected = 1;
constexpr int ConnectPictureBusy = 2;

// The save's messages for the status line; translated when they are given.
const char *const SavedText = QT_TRANSLATE_NOOP("LinkStatus", "Настройки сохранены успешно");
const char *const VerifyFailedText =
    QT_TRANSLATE_NOOP("LinkStatus", "Ошибка сохранения настроек #2");
const char *const LinkLostText =
    QT_TRANSLATE_NOOP("LinkStatus", "Связь потерена так как сменились настройки Modbus");
const char *const SaveFailedText = QT_TRANSLATE_NOOP("LinkStatus", "Ошибка сохранения настроек #1");
const char *const PortClosedText =
    QT_TRANSLATE_NOOP("LinkStatus", "Настройки не сохранены: соединение не открыто");
const char *const WaitingForLinkText = QT_TRANSLATE_NOOP(
    "LinkStatus", "Нет связи с аппаратом: настройки будут сохранены, когда связь восстановится");
const char *const PendingDroppedText =
    QT_TRANSLATE_NOOP("LinkStatus", "Сохранение настроек отменено: соединение закрыто");
const char *const AddressZeroText = QT_TRANSLATE_NOOP(
    "LinkStatus", "Переподключение не выполнено: адрес 0 не может быть адресом подключения");
const char *const NoSelectionText = QT_TRANSLATE_NOOP(
    "LinkStatus",
    "Переподключение не выполнено: у аппарата не выбраны скорость, стоп-биты или четность");

LinkStatus saveMessage(const char *text, StatusColor color)
{
    return windowStatus(QCoreApplication::translate("LinkStatus", text), color);
}

bool linkGood(const VexoModbusClass &link)
{
    return link.Connected() && link.bConnectStatus;
}

// The save code travels only when the line is open and without a fresh error.
bool lineReadyForSave(const VexoModbusClass &link)
{
    return link.Connected() && !link.bErrorStatus;
}

} // namespace

void MyForm::connectSave()
{
    connect(ui->buttonSaveSetting, &QPushButton::clicked, this, &MyForm::buttonSaveSetting_Click);
    connect(ui->buttonResetLampResource, &QPushButton::clicked, this,
            &MyForm::button_ResetLampResource);
    connect(ui->buttonResetMaxPoints, &QPushButton::clicked, this,
            &MyForm::buttonResetMaxPoints_Click);
    connect(ui->numericUpDownVoltageCalibr, &UserSpinBox::userValueChanged, this,
            &MyForm::numericUpDownVoltageCalibr_ValueChanged);
    connect(ui->numericUpDownPowerCalibr, &UserSpinBox::userValueChanged, this,
            &MyForm::numericUpDownPowerCalibr_ValueChanged);
    connect(ui->numericUpDownLampCurrentCalibr, &UserSpinBox::userValueChanged, this,
            &MyForm::numericUpDownLampCurrentCalibr_ValueChanged);
    connect(ui->buttonResetCalibrateVoltage, &QPushButton::clicked, this,
            &MyForm::buttonResetCalibrateVoltage_Click);
    connect(ui->buttonResetCalibratePower, &QPushButton::clicked, this,
            &MyForm::buttonResetCalibratePower_Click);
    connect(ui->buttonResetCalibrateLampCurrent, &QPushButton::clicked, this,
            &MyForm::buttonResetCalibrateLampCurrent_Click);
}

// ---- save ------------------------------------------------------------------------------------

void MyForm::buttonSaveSetting_Click()
{
    if (saveRunning())
        return;
    CommandSaveSetting.PutValue(AccessCodes::Save);
    dumpHighlight.Highlight(CommandSaveSetting);
    ui->buttonSaveSetting->setImageIndex(SavePictureInProgress);
    // Seen now, not when the save is over.
    ui->buttonSaveSetting->repaint();

    if (!VexoModbus.Connected()) {
        CommandSaveSetting.DiscardPendingWrite();
        VexoModbus.SetStatus(saveMessage(PortClosedText, StatusColor::Red));
    } else if (VexoModbus.bErrorStatus) {
        // The save code waits in its cell; the refresh sends it once the line is good again.
        VexoModbus.SetStatus(saveMessage(WaitingForLinkText, StatusColor::Red));
    } else {
        // Shows its own verdict.
        sendSaveCommand();
        return;
    }
    // The verdict is shown at once: the exchange thread's next news soon takes its place.
    ShowStatusMessage();
}

// Refresh step 11, after the displays: a save asked for while the line had an error goes out
// once an exchange pass has gone well; a closed connection cancels it, so it never reaches a
// ballast connected later.
void MyForm::SendDeferredSave()
{
    if (!CommandSaveSetting.IsPending())
        return;
    if (!VexoModbus.Connected()) {
        CommandSaveSetting.DiscardPendingWrite();
        saveFollowsRestoredLine = false;
        VexoModbus.SetStatus(saveMessage(PendingDroppedText, StatusColor::Red));
        ShowStatusMessage();
    } else if (linkGood(VexoModbus) && lineReadyForSave(VexoModbus)) {
        sendSaveCommand();
    }
}

// The sequence runs on the exchange thread (link/SaveSequence); the window stays live, but
// neither refreshes nor takes the user's input until it is over (finishSave()): nothing the user
// does can start a second save or a connect in the middle of it.
void MyForm::sendSaveCommand()
{
    saveBusy = std::make_unique<SaveBusy>();
    deviceSession->startSave(saveFollowsRestoredLine || ui->checkBoxAutoConnect->isChecked());
    if (!deviceSession->saving())
        saveBusy.reset(); // no exchange thread: the window is closing
}

void MyForm::saveStageChanged(SaveStage stage)
{
    if (stage != SaveStage::SwitchingOver)
        return;
    ui->buttonConnect->setImageIndex(ConnectPictureBusy);
    ui->buttonConnect->repaint();
}

void MyForm::saveFinished(const SaveOutcome &outcome)
{
    saveBusy.reset();
    saveFollowsRestoredLine = false;
    if (outcome.followed || outcome.end == SaveOutcome::End::NotReopened)
        takeOverDeviceLineSettings(outcome.ballastLine);
    if (outcome.followed)
        ui->buttonConnect->setImageIndex(ConnectPictureConnected);
    else if (outcome.end == SaveOutcome::End::NotReopened)
        showPanelDisconnected();
    const std::optional<LinkStatus> verdict = saveVerdict(outcome);
    // Given, shown and logged under the bus lock: an exchange pass that ended in between would
    // put its own news on the status line, and the user would never see how the save went.
    const BusLock bus(VexoModbus);
    if (verdict)
        VexoModbus.SetStatus(*verdict);
    ShowStatusMessage();
    recordSaveOutcome();
}

// The verdict for the status line, or none when the link's own message (a write that failed,
// the save code's included when the check found no outcome) or the save button's picture (still
// saving, failed) tells the outcome.
std::optional<LinkStatus> MyForm::saveVerdict(const SaveOutcome &outcome)
{
    using End = SaveOutcome::End;
    switch (outcome.end) {
    case End::EditsNotSent:
    case End::NotSent:
    case End::WouldLeaveLine: // a batch's on a shared line, never the form's
        return std::nullopt;
    case End::LineNotRead:
        return saveMessage(WaitingForLinkText, StatusColor::Red);
    case End::NotReopened:
        return saveMessage(LinkLostText, StatusColor::Red);
    case End::StateNotRead:
        return saveMessage(VerifyFailedText, StatusColor::Red);
    case End::CheckBroken:
        // The line itself failed under the check (the link's error flag is set): after new line
        // settings, the connection went with them.
        return saveMessage(outcome.lineChanged ? LinkLostText : SaveFailedText, StatusColor::Red);
    case End::Saved:
    case End::StillSaving:
    case End::NotStored:
        break;
    }
    switch (outcome.refusal) {
    case SaveOutcome::Refusal::AddressZero:
        return saveMessage(AddressZeroText, StatusColor::Red);
    case SaveOutcome::Refusal::UnknownCode:
        return saveMessage(NoSelectionText, StatusColor::Red);
    case SaveOutcome::Refusal::SharedLine: // a batch's, never the form's
    case SaveOutcome::Refusal::None:
        break;
    }
    if (outcome.end == End::Saved)
        return saveMessage(SavedText, StatusColor::Black);
    return std::nullopt;
}

// The panel shows the line the connection now follows as a program change: none of its
// handlers runs.
void MyForm::takeOverDeviceLineSettings(const Endpoint &line)
{
    {
        const QSignalBlocker speed(ui->cmbCommSpeed);
        const QSignalBlocker stopBits(ui->cmbCommStopBits);
        const QSignalBlocker parity(ui->cmbCommParity);
        ui->cmbCommSpeed->setCurrentIndex(codeFromBaud(line.baud).value_or(-1));
        ui->cmbCommStopBits->setCurrentIndex(codeFromStopBits(line.stopBits));
        ui->cmbCommParity->setCurrentIndex(codeFromParity(line.parity));
    }
    ui->numericUpDownMbAdr->setValueSilently(line.address);
    serialPort1.BaudRate = line.baud;
    serialPort1.StopBits = line.stopBits;
    serialPort1.Parity = line.parity;
    SetTimerSettingsBySpeedConnection(static_cast<std::uint32_t>(serialPort1.BaudRate));
}

// ---- resets ----------------------------------------------------------------------------------

// A reset cannot be undone: the user confirms it with the figures it will wipe in front of them,
// and the recording keeps those figures (as "cleared" events) once the ballast took the command.
// Asked while the ballast does not answer, the figures are the last ones read and the command
// waits in its cell for the ballast's answer: the question says so, and so does the status line
// until it went out.
void MyForm::button_ResetLampResource()
{
    const bool answering = linkGood(VexoModbus);
    const QString hours = hoursAndMinutes(LampResource_Hours, LampResource_Minutes);
    const QString text =
        answering
            ? tr("Наработка лампы %1 будет обнулена, вернуть ее будет нельзя.\n\nСбросить "
                 "ресурс лампы?")
                  .arg(hours)
            : tr("%1\n\nПоследняя прочитанная наработка лампы: %2%3; с тех пор она могла "
                 "вырасти. Ресурс лампы будет сброшен, когда аппарат снова ответит: обнулится "
                 "наработка, которая будет к тому времени, вернуть ее будет нельзя.\n\nСбросить "
                 "ресурс лампы?")
                  .arg(notAnsweringText(), hours, lastReadText());
    if (!confirmReset(tr("Сбросить ресурс лампы"), text))
        return;
    CommandResetLampResource.PutValue(AccessCodes::ResetLampResource);
    dumpHighlight.Highlight(CommandResetLampResource);
    waitingResets.follow(answering, recorder, WaitingResets::Clock::now());
    ShowStatusMessage();
}

void MyForm::buttonResetMaxPoints_Click()
{
    const bool answering = linkGood(VexoModbus);
    const QString temperature = cellText(MaxTemperaturePoint_Deg);
    const QString temperatureAt =
        hoursAndMinutes(MaxTemperaturePoint_Hours, MaxTemperaturePoint_Minutes);
    const QString voltage = cellText(MaxVoltagePoint_V);
    const QString voltageAt = hoursAndMinutes(MaxVoltagePoint_Hours, MaxVoltagePoint_Minutes);
    const QString text =
        answering
            ? tr("Будут стерты метки: максимальная температура %1 °C (%2), максимальное "
                 "напряжение %3 В (%4). Вернуть их будет нельзя.\n\nСбросить метки?")
                  .arg(temperature, temperatureAt, voltage, voltageAt)
            : tr("%1\n\nПоследние прочитанные метки%2: максимальная температура %3 °C (%4), "
                 "максимальное напряжение %5 В (%6). Метки будут сброшены, когда аппарат снова "
                 "ответит: сотрутся те, что будут к тому времени, вернуть их будет "
                 "нельзя.\n\nСбросить метки?")
                  .arg(notAnsweringText(), lastReadText(), temperature, temperatureAt, voltage,
                       voltageAt);
    if (!confirmReset(tr("Сбросить метки"), text))
        return;
    CommandResetMaxPoints.PutValue(AccessCodes::ResetMaxPoints);
    dumpHighlight.Highlight(CommandResetMaxPoints);
    waitingResets.follow(answering, recorder, WaitingResets::Clock::now());
    ShowStatusMessage();
}

QString MyForm::notAnsweringText() const
{
    return VexoModbus.Connected() ? tr("Аппарат сейчас не отвечает.")
                                  : tr("Соединение с аппаратом не открыто.");
}

QString MyForm::lastReadText() const
{
    return lastAnswerSeen.isValid()
               ? tr(" (прочитано в %1)").arg(lastAnswerSeen.toString(QStringLiteral("HH:mm:ss")))
               : QString();
}

void MyForm::FollowWaitingResets(const RefreshPass &pass)
{
    if (pass.linkGood())
        lastAnswerSeen = QDateTime::currentDateTime();
    waitingResets.follow(pass.linkGood(), recorder, WaitingResets::Clock::now());
}

bool MyForm::confirmReset(const QString &title, const QString &text)
{
    return PlainMessageBox::ask(this, QMessageBox::Question, title, text,
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

// The last value read, or a dash before the first read: the question is asked either way.
QString MyForm::cellText(const VexoDataClass &cell)
{
    std::uint16_t value = 0;
    return cell.GetValue(value) ? QString::number(value) : QStringLiteral("—");
}

QString MyForm::hoursAndMinutes(const VexoDataClass &hours, const VexoDataClass &minutes)
{
    return tr("%1 ч %2 мин").arg(cellText(hours), cellText(minutes));
}

// ---- calibration -----------------------------------------------------------------------------

// Steps 22 to 25 of the setup refresh.
void MyForm::DisplayResetsAndCalibration(const RefreshPass &pass)
{
    // 22. to 24. The mode alone decides, whatever the link: the buttons stay where they are
    // while the port is closed.
    ui->buttonResetLampResource->setVisible(pass.service());
    const bool superService = pass.superService();
    ui->buttonResetMaxPoints->setVisible(superService);
    ui->groupBoxCalibr->setVisible(superService);

    // 25. Without a good link the boxes keep their numbers.
    const bool good = pass.linkGood();
    const auto show = [good](UserSpinBox *box, QPushButton *zero, const VexoDataClass &cell) {
        box->setEnabled(good);
        zero->setEnabled(good);
        std::uint16_t value = 0;
        if (good && cell.GetValue(value))
            box->setValueSilently(CalibrationCoefficient::Shown(value));
    };
    show(ui->numericUpDownVoltageCalibr, ui->buttonResetCalibrateVoltage,
         ACVoltageCalibrateCoefficient);
    show(ui->numericUpDownPowerCalibr, ui->buttonResetCalibratePower,
         ACLoadPowerCalibrateCoefficient);
    show(ui->numericUpDownLampCurrentCalibr, ui->buttonResetCalibrateLampCurrent,
         LampCurrentCalibrateCoefficient);
}

void MyForm::putCoefficient(VexoDataClass &cell, int value)
{
    cell.PutValue(CalibrationCoefficient::ToRegister(value));
    dumpHighlight.Highlight(cell);
}

void MyForm::numericUpDownVoltageCalibr_ValueChanged()
{
    putCoefficient(ACVoltageCalibrateCoefficient,
                   static_cast<int>(std::lround(ui->numericUpDownVoltageCalibr->value())));
}

void MyForm::numericUpDownPowerCalibr_ValueChanged()
{
    putCoefficient(ACLoadPowerCalibrateCoefficient,
                   static_cast<int>(std::lround(ui->numericUpDownPowerCalibr->value())));
}

void MyForm::numericUpDownLampCurrentCalibr_ValueChanged()
{
    putCoefficient(LampCurrentCalibrateCoefficient,
                   static_cast<int>(std::lround(ui->numericUpDownLampCurrentCalibr->value())));
}

// The box shows 0 once the ballast reports it back.
void MyForm::buttonResetCalibrateVoltage_Click()
{
    putCoefficient(ACVoltageCalibrateCoefficient, 0);
}

void MyForm::buttonResetCalibratePower_Click()
{
    putCoefficient(ACLoadPowerCalibrateCoefficient, 0);
}

void MyForm::buttonResetCalibrateLampCurrent_Click()
{
    putCoefficient(LampCurrentCalibrateCoefficient, 0);
}

} // namespace Project2

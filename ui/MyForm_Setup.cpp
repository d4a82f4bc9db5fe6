// Lamp setup editor: the ballast's stored start, lamp, heating and protection settings.
#include "ui/MyForm.h"

#include "ui_MyForm.h"

namespace Project2 {

void MyForm::connectSetup()
{
    const auto edited = [this](UserSpinBox *box, void (MyForm::*handler)()) {
        connect(box, &UserSpinBox::userValueChanged, this, handler);
    };
    edited(ui->numericUpDownTimeBeforStart, &MyForm::numericUpDownTimeBeforStart_ValueChanged);
    edited(ui->numericUpDownNominalLampPower, &MyForm::numericUpDownNominalLampPower_ValueChanged);
    edited(ui->numericUpDownNominalLampCurrent,
           &MyForm::numericUpDownNominalLampCurrent_ValueChanged);
    edited(ui->numericUpDownHeatingCathodesCurrent,
           &MyForm::numericUpDownHeatingCathodesCurrent_ValueChanged);
    edited(ui->numericUpDownHeatingCathodesTime,
           &MyForm::numericUpDownHeatingCathodesTime_ValueChanged);
    edited(ui->numericUpDownHeatingLampPrc, &MyForm::numericUpDownHeatingLampPrc_ValueChanged);
    edited(ui->numericUpDownHeatingLampTime, &MyForm::numericUpDownHeatingLampTime_ValueChanged);

    connect(ui->labelStartModeSelector, &PictureLabel::clicked, this,
            &MyForm::labelStartMode_MouseClick);
    connect(ui->labelStabModeSelector, &PictureLabel::clicked, this,
            &MyForm::labelStabModeSelector_Click);
    connect(ui->butOnOffAfterStart, &QPushButton::clicked, this, &MyForm::butOnOffAfterStart_Click);
    connect(ui->hScrollBarSetPowerAfterStart, &SettledScrollBar::scrolled, this,
            &MyForm::hScrollBarSetPowerAfterStart_Scroll);
    connect(ui->labelSwitchEnableProtectionLeakageFromLampCable, &PictureLabel::clicked, this,
            &MyForm::labelSwitchEnableProtectionLeakageFromLampCable_Click);
    connect(ui->labelSwitchEnableProtectionLeakageInLampCable, &PictureLabel::clicked, this,
            &MyForm::labelSwitchEnableProtectionLeakageInLampCable_Click);
}

void MyForm::DisplaySetupSetting()
{
    // Steps of the ballast's Modbus settings, then resets and calibration, come between the
    // protection switches and the power-up warning.
    DisplayDeviceModbusSetting();
    DisplayResetsAndCalibration();
}

void MyForm::numericUpDownTimeBeforStart_ValueChanged() {}

void MyForm::numericUpDownNominalLampPower_ValueChanged() {}

void MyForm::numericUpDownNominalLampCurrent_ValueChanged() {}

void MyForm::numericUpDownHeatingCathodesCurrent_ValueChanged() {}

void MyForm::numericUpDownHeatingCathodesTime_ValueChanged() {}

void MyForm::numericUpDownHeatingLampPrc_ValueChanged() {}

void MyForm::numericUpDownHeatingLampTime_ValueChanged() {}

void MyForm::labelStartMode_MouseClick(Qt::MouseButton /*button*/, QPoint /*position*/) {}

void MyForm::labelStabModeSelector_Click() {}

void MyForm::butOnOffAfterStart_Click() {}

void MyForm::hScrollBarSetPowerAfterStart_Scroll() {}

void MyForm::labelSwitchEnableProtectionLeakageFromLampCable_Click() {}

void MyForm::labelSwitchEnableProtectionLeakageInLampCable_Click() {}

} // namespace Project2

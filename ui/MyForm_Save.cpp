// Saving the settings in the ballast (with the reconnection that follows new line settings),
// the lamp-time and marks resets, and the calibration coefficients.
#include "ui/MyForm.h"

#include "ui_MyForm.h"

namespace Project2 {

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

void MyForm::DisplayResetsAndCalibration() {}

void MyForm::buttonSaveSetting_Click() {}

void MyForm::button_ResetLampResource() {}

void MyForm::buttonResetMaxPoints_Click() {}

void MyForm::numericUpDownVoltageCalibr_ValueChanged() {}

void MyForm::numericUpDownPowerCalibr_ValueChanged() {}

void MyForm::numericUpDownLampCurrentCalibr_ValueChanged() {}

void MyForm::buttonResetCalibrateVoltage_Click() {}

void MyForm::buttonResetCalibratePower_Click() {}

void MyForm::buttonResetCalibrateLampCurrent_Click() {}

} // namespace Project2

// The ballast's own Modbus settings (address, line settings, auto-off) and the defaults buttons.
#include "ui/MyForm.h"

#include "ui_MyForm.h"

namespace Project2 {

void MyForm::connectDeviceModbus()
{
    connect(ui->numericUpDownDeviceMBAdr, &UserSpinBox::userValueChanged, this,
            &MyForm::numericUpDownDeviceMBAdr_ValueChanged);
    connect(ui->numericUpDownDeviceMBAutoOffTimeIfDisconnected, &UserSpinBox::userValueChanged,
            this, &MyForm::numericUpDownDeviceMBAutoOffTimeIfDisconnected_ValueChanged);

    const auto list = [this](ListComboBox *box, void (MyForm::*opened)(),
                             void (MyForm::*selected)(), void (MyForm::*closed)()) {
        connect(box, &ListComboBox::listOpened, this, opened);
        connect(box, &QComboBox::currentIndexChanged, this, selected);
        connect(box, &ListComboBox::listClosed, this, closed);
    };
    list(ui->comboBoxDeviceMBBaudRate, &MyForm::comboBoxDeviceMBBaudRate_DropDown,
         &MyForm::comboBoxDeviceMBBaudRate_SelectedIndexChanged,
         &MyForm::comboBoxDeviceMBBaudRate_DropDownClosed);
    list(ui->comboBoxDeviceMBStopBits, &MyForm::comboBoxDeviceMBStopBits_DropDown,
         &MyForm::comboBoxDeviceMBStopBits_SelectedIndexChanged,
         &MyForm::comboBoxDeviceMBStopBits_DropDownClosed);
    list(ui->comboBoxDeviceMBParity, &MyForm::comboBoxDeviceMBParity_DropDown,
         &MyForm::comboBoxDeviceMBParity_SelectedIndexChanged,
         &MyForm::comboBoxDeviceMBParity_DropDownClosed);

    connect(ui->buttonDeviceMBSetDefaultAdr, &QPushButton::clicked, this,
            &MyForm::buttonDeviceMBSetDefaultAdr_Click);
    connect(ui->labelSwitchDeviceMBAutoOffEnableIfDisconnected, &PictureLabel::clicked, this,
            &MyForm::labelVEXOModbusAutoOffSwitch_Click);
}

void MyForm::DisplayDeviceModbusSetting() {}

void MyForm::numericUpDownDeviceMBAdr_ValueChanged() {}

void MyForm::numericUpDownDeviceMBAutoOffTimeIfDisconnected_ValueChanged() {}

void MyForm::comboBoxDeviceMBBaudRate_DropDown() {}

void MyForm::comboBoxDeviceMBBaudRate_SelectedIndexChanged() {}

void MyForm::comboBoxDeviceMBBaudRate_DropDownClosed() {}

void MyForm::comboBoxDeviceMBStopBits_DropDown() {}

void MyForm::comboBoxDeviceMBStopBits_SelectedIndexChanged() {}

void MyForm::comboBoxDeviceMBStopBits_DropDownClosed() {}

void MyForm::comboBoxDeviceMBParity_DropDown() {}

void MyForm::comboBoxDeviceMBParity_SelectedIndexChanged() {}

void MyForm::comboBoxDeviceMBParity_DropDownClosed() {}

void MyForm::buttonDeviceMBSetDefaultAdr_Click() {}

void MyForm::labelVEXOModbusAutoOffSwitch_Click() {}

} // namespace Project2

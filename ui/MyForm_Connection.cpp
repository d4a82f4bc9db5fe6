// Connection panel: port scan, line settings, connect and disconnect; and the status line.
#include "ui/MyForm.h"

#include "ui_MyForm.h"

namespace Project2 {

void MyForm::connectConnection()
{
    connect(ui->cmbCommPort, &ListComboBox::listOpened, this, &MyForm::cmbCommPort_DropDown);
    connect(ui->cmbCommPort, &ListComboBox::listClosed, this, &MyForm::cmbCommPort_DropDownClosed);
    connect(ui->cmbCommSpeed, &ListComboBox::listClosed, this, &MyForm::cmbCOMSpeed_DropDownClosed);
    connect(ui->cmbCommStopBits, &ListComboBox::listClosed, this,
            &MyForm::cmbCommStopBits_DropDownClosed);
    connect(ui->cmbCommParity, &ListComboBox::listClosed, this,
            &MyForm::cmbCommParity_DropDownClosed);
    connect(ui->numericUpDownMbAdr, &UserSpinBox::userValueChanged, this,
            &MyForm::numericUpDownMbAdr_ValueChanged);
    connect(ui->buttonConnect, &QPushButton::clicked, this, &MyForm::buttonConnect_Click);
}

void MyForm::ScanCOMPorts() {}

void MyForm::DisplayCOMPortSetting() {}

void MyForm::SetTimerSettingsBySpeedConnection(std::uint32_t /*baudrate*/) {}

void MyForm::cmbCommPort_DropDown() {}

void MyForm::cmbCommPort_DropDownClosed() {}

void MyForm::cmbCOMSpeed_DropDownClosed() {}

void MyForm::cmbCommStopBits_DropDownClosed() {}

void MyForm::cmbCommParity_DropDownClosed() {}

void MyForm::numericUpDownMbAdr_ValueChanged() {}

void MyForm::buttonConnect_Click() {}

void MyForm::ShowStatusMessage() {}

} // namespace Project2

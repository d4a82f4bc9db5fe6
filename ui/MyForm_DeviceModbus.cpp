// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ballast's own Modbus settings (address, line settings, auto-off) and their defaults button.
#include "ui/MyForm.h"

#include "ui/DeviceModbusRules.h"
#include "ui_MyForm.h"

#include <cmath>

namespace Project2 {

namespace {

bool linkGood(const VexoModbusClass &link)
{
    return link.Connected() && link.bConnectStatus;
}

// Outside service mode the box only shows: neither typing nor the arrows change it. Only on a
// change, since a spin box repaints on every setReadOnly, even to the state it has.
void allowEditing(UserSpinBox *box, bool service)
{
    if (box->isReadOnly() == service)
        box->setReadOnly(!service);
    const double step = service ? 1 : 0;
    if (box->singleStep() != step)
        box->setSingleStep(step);
}

void showList(ListComboBox *list, const VexoDataClass &cell, int entries, bool good, bool service)
{
    if (!good) {
        list->setEnabled(false);
        list->setCurrentIndex(-1);
        return;
    }
    list->setEnabled(service);
    std::uint16_t code = 0;
    // An open list is the user's: its hold keeps the cell invalid, and this keeps the selection
    // still even before the hold has taken effect.
    if (!list->listOpen() && cell.GetValue(code))
        list->setCurrentIndex(DeviceModbusRules::ListIndexFor(code, entries));
}

std::uint16_t boxValue(const UserSpinBox *box)
{
    return static_cast<std::uint16_t>(std::lround(box->value()));
}

} // namespace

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

// Steps 15 to 21 of the setup refresh. Showing a value never puts it: a value the control cannot
// show (an address above 247, a code beyond a list) is shown clamped or not at all, and stays
// the ballast's until the user changes it.
void MyForm::DisplayDeviceModbusSetting(const RefreshPass &pass)
{
    const bool good = pass.linkGood();
    const bool service = good && pass.service();
    std::uint16_t value = 0;

    // 15. Address.
    UserSpinBox *address = ui->numericUpDownDeviceMBAdr;
    address->setEnabled(good);
    if (good) {
        allowEditing(address, service);
        if (DeviceModbusAddress.GetValue(value))
            address->setValueSilently(value);
    } else {
        address->setValueSilently(0);
    }

    // 16. to 18.
    showList(ui->comboBoxDeviceMBBaudRate, DeviceModbusBaudRate, DeviceModbusRules::BaudEntries,
             good, service);
    showList(ui->comboBoxDeviceMBStopBits, DeviceModbusStopBits, DeviceModbusRules::StopBitsEntries,
             good, service);
    showList(ui->comboBoxDeviceMBParity, DeviceModbusParity, DeviceModbusRules::ParityEntries, good,
             service);

    // 19.
    ui->buttonDeviceMBSetDefaultAdr->setEnabled(service);

    // 20. Auto-off: without a good link switch and box keep what they showed last.
    PictureLabel *autoOffSwitch = ui->labelSwitchDeviceMBAutoOffEnableIfDisconnected;
    UserSpinBox *autoOffTime = ui->numericUpDownDeviceMBAutoOffTimeIfDisconnected;
    autoOffSwitch->setEnabled(good);
    autoOffTime->setEnabled(good);
    if (good) {
        allowEditing(autoOffTime, service);
        if (DeviceModbusAutoOffTimeIfDisconnected_Sec.GetValue(value)) {
            autoOffSwitch->setImageIndex(DeviceModbusRules::AutoOffIsOn(value) ? 1 : 0);
            autoOffTime->setValueSilently(value);
        }
    }

    // 21. Its checked state is the user's and survives every refresh.
    ui->checkBoxAutoConnect->setEnabled(service);
}

void MyForm::numericUpDownDeviceMBAdr_ValueChanged()
{
    DeviceModbusAddress.PutValue(boxValue(ui->numericUpDownDeviceMBAdr));
    dumpHighlight.Highlight(DeviceModbusAddress);
}

void MyForm::numericUpDownDeviceMBAutoOffTimeIfDisconnected_ValueChanged()
{
    // The box keeps the number entered until the ballast's own value comes back.
    const int entered = std::lround(ui->numericUpDownDeviceMBAutoOffTimeIfDisconnected->value());
    DeviceModbusAutoOffTimeIfDisconnected_Sec.PutValue(DeviceModbusRules::AutoOffTimeFor(entered));
    dumpHighlight.Highlight(DeviceModbusAutoOffTimeIfDisconnected_Sec);
}

// While a list is open its cell refuses what the ballast reports, so the refresh leaves the
// user's choice alone; closing always writes, also when the choice did not change.
void MyForm::deviceListOpened(VexoDataClass &cell)
{
    dumpHighlight.Highlight(cell);
    cell.bHoldRead = true;
}

void MyForm::deviceListClosed(int selectedIndex, VexoDataClass &cell)
{
    // A list without a selection has nothing to say; the ballast's value stays.
    if (selectedIndex >= 0)
        cell.PutValue(static_cast<std::uint16_t>(selectedIndex));
    cell.bHoldRead = false;
    dumpHighlight.Highlight(cell);
}

void MyForm::comboBoxDeviceMBBaudRate_DropDown()
{
    deviceListOpened(DeviceModbusBaudRate);
}

void MyForm::comboBoxDeviceMBBaudRate_SelectedIndexChanged()
{
    dumpHighlight.Highlight(DeviceModbusBaudRate);
}

void MyForm::comboBoxDeviceMBBaudRate_DropDownClosed()
{
    deviceListClosed(ui->comboBoxDeviceMBBaudRate->currentIndex(), DeviceModbusBaudRate);
}

void MyForm::comboBoxDeviceMBStopBits_DropDown()
{
    deviceListOpened(DeviceModbusStopBits);
}

void MyForm::comboBoxDeviceMBStopBits_SelectedIndexChanged()
{
    dumpHighlight.Highlight(DeviceModbusStopBits);
}

void MyForm::comboBoxDeviceMBStopBits_DropDownClosed()
{
    deviceListClosed(ui->comboBoxDeviceMBStopBits->currentIndex(), DeviceModbusStopBits);
}

void MyForm::comboBoxDeviceMBParity_DropDown()
{
    deviceListOpened(DeviceModbusParity);
}

void MyForm::comboBoxDeviceMBParity_SelectedIndexChanged()
{
    dumpHighlight.Highlight(DeviceModbusParity);
}

void MyForm::comboBoxDeviceMBParity_DropDownClosed()
{
    deviceListClosed(ui->comboBoxDeviceMBParity->currentIndex(), DeviceModbusParity);
}

// The ballast's factory line settings: address 100, 9600 baud, one stop bit, no parity.
void MyForm::buttonDeviceMBSetDefaultAdr_Click()
{
    const Endpoint factory;
    const auto address = static_cast<std::uint16_t>(factory.address);
    const std::uint16_t baudIndex = codeFromBaud(factory.baud).value_or(0);
    const std::uint16_t stopBitsIndex = codeFromStopBits(factory.stopBits);
    const std::uint16_t parityIndex = codeFromParity(factory.parity);

    ui->numericUpDownDeviceMBAdr->setValueSilently(address);
    ui->comboBoxDeviceMBBaudRate->setCurrentIndex(baudIndex);
    ui->comboBoxDeviceMBStopBits->setCurrentIndex(stopBitsIndex);
    ui->comboBoxDeviceMBParity->setCurrentIndex(parityIndex);

    DeviceModbusAddress.PutValue(address);
    DeviceModbusBaudRate.PutValue(baudIndex);
    DeviceModbusStopBits.PutValue(stopBitsIndex);
    DeviceModbusParity.PutValue(parityIndex);
    dumpHighlight.Highlight(DeviceModbusAddress, DeviceModbusStopBits);
}

// Unlike the rest of the group this works in every mode, as long as the link is good.
void MyForm::labelVEXOModbusAutoOffSwitch_Click()
{
    std::uint16_t seconds = 0;
    if (linkGood(VexoModbus) && DeviceModbusAutoOffTimeIfDisconnected_Sec.GetValue(seconds))
        DeviceModbusAutoOffTimeIfDisconnected_Sec.PutValue(
            DeviceModbusRules::AutoOffToggled(seconds));
    dumpHighlight.Highlight(DeviceModbusAutoOffTimeIfDisconnected_Sec);
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Lamp setup editor: the ballast's stored start, lamp, heating and protection settings. Each edit
// goes into its register at once; the ballast keeps it for good only after the save command.
// Outside service mode the controls show the settings and refuse changes without a message.
#include "ui/MyForm.h"

#include "texts/DisplayFormat.h"
#include "ui/CellValue.h"
#include "ui/SetupRules.h"
#include "ui_MyForm.h"

#include <stdexcept>

namespace Project2 {

namespace {

using SetupRules::SetupSpinBox;

// The spin-box rule, shared by every box of the editor. The refresh never writes a cell and never
// touches a box that already shows the ballast's value (a setter that rebuilds the text would
// wipe out a number the user is typing).
void showSpinBox(UserSpinBox &box, const SetupSpinBox &rules, bool linkGood, bool service)
{
    if (!linkGood) {
        box.setEnabled(false);
        box.setValueSilently(0); // a placeholder, never put into the cell
        return;
    }
    box.setEnabled(true);
    if (box.isReadOnly() == service)
        box.setReadOnly(!service);
    const double step = service ? rules.serviceStep : 0.0;
    if (box.singleStep() != step)
        box.setSingleStep(step);
    if (const auto value = validValue(*rules.cell))
        box.setValueSilently(SetupRules::boxValueFromRegister(rules.unit, *value));
}

// Stabilisation and leakage switches. Without a link the stabilisation switch keeps its picture,
// the leakage switches show "off".
enum class NoLinkPicture { Keep, Off };

void showSlideSwitch(PictureLabel &control, const VexoDataClass &cell, bool linkGood,
                     NoLinkPicture noLink)
{
    control.setEnabled(linkGood);
    if (!linkGood) {
        if (noLink == NoLinkPicture::Off)
            control.setImageIndex(0);
        return;
    }
    if (const auto value = validValue(cell))
        control.setImageIndex(SetupRules::switchPicture(*value));
}

} // namespace

void MyForm::connectSetup()
{
    const auto &boxes = SetupRules::setupSpinBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        auto *box = findChild<UserSpinBox *>(QString::fromLatin1(boxes[i].control));
        if (box == nullptr)
            throw std::logic_error(std::string("the window has no spin box ") + boxes[i].control);
        // A current box holds whole milliamperes while it shows tenths of an ampere.
        box->setDecimals(SetupRules::heldDecimals(boxes[i].unit));
        box->setShownDecimals(SetupRules::shownDecimals(boxes[i].unit));
        setupSpinBoxControls[i] = box;
        connect(box, &UserSpinBox::userValueChanged, this,
                [this, i] { setupSpinBox_ValueChanged(i); });
    }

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
    // The template row (comboBox1 and its three buttons) is connected to nothing: the templates
    // have no meaning yet, and choosing one must not change a setting.
}

void MyForm::DisplaySetupSetting(const RefreshPass &pass)
{
    const bool linkGood = pass.linkGood();
    const auto &boxes = SetupRules::setupSpinBoxes();
    const auto showBox = [&](std::size_t i) {
        showSpinBox(*setupSpinBoxControls[i], boxes[i], linkGood, pass.service());
    };

    ui->groupBoxSetupSetting->setEnabled(pass.portOpen());
    const std::optional<std::uint16_t> startMode = DisplayStartModeSelector(pass);
    const std::optional<std::uint16_t> afterPowerUp = DisplayAfterPowerUpSwitch(pass);
    DisplayAfterPowerUpLevel(pass);
    showBox(0); // pause before the start
    showSlideSwitch(*ui->labelStabModeSelector, LampStabMode, linkGood, NoLinkPicture::Keep);
    for (std::size_t i = 1; i < boxes.size(); ++i)
        showBox(i);
    showSlideSwitch(*ui->labelSwitchEnableProtectionLeakageFromLampCable,
                    LeakageFromLampCableProtection_OnOff, linkGood, NoLinkPicture::Off);
    showSlideSwitch(*ui->labelSwitchEnableProtectionLeakageInLampCable,
                    LeakageInLampCableProtection_OnOff, linkGood, NoLinkPicture::Off);
    DisplayDeviceModbusSetting(pass);
    DisplayResetsAndCalibration(pass);
    ui->labelAttentionOnOffAfterStart->setVisible(
        SetupRules::powerUpWarningShown(startMode, afterPowerUp));
}

std::optional<std::uint16_t> MyForm::DisplayStartModeSelector(const RefreshPass &pass)
{
    PictureLabel *selector = ui->labelStartModeSelector;
    if (!pass.linkGood()) {
        selector->clear();
        selector->setImageIndex(SetupRules::StartModeNoLinkPicture);
        selector->setEnabled(false);
        return std::nullopt;
    }
    selector->setEnabled(true);
    const auto mode = validValue(LampStartMode);
    if (mode) {
        if (const auto look = SetupRules::startModeLook(*mode)) {
            selector->setImageIndex(look->picture);
            selector->setText(look->text);
        }
    }
    return mode;
}

std::optional<std::uint16_t> MyForm::DisplayAfterPowerUpSwitch(const RefreshPass &pass)
{
    PictureButton *button = ui->butOnOffAfterStart;
    if (!pass.linkGood()) {
        button->setEnabled(false);
        button->setImageIndex(0);
        return std::nullopt;
    }
    button->setEnabled(true);
    const auto on = validValue(AfterPowerUpSwitchOnOff);
    if (on)
        button->setImageIndex(SetupRules::switchPicture(*on));
    return on;
}

void MyForm::DisplayAfterPowerUpLevel(const RefreshPass &pass)
{
    SettledScrollBar *bar = ui->hScrollBarSetPowerAfterStart;
    QLabel *label = ui->labelSetPowerAfterStart;
    const bool linkGood = pass.linkGood();
    bar->setEnabled(linkGood);
    label->setEnabled(linkGood);
    if (!linkGood) {
        bar->setValue(DisplayFormat::percentBarPosition(0));
        label->clear();
    } else if (const auto level = validValue(AfterPowerUpSetPower_Prc)) {
        bar->setValue(DisplayFormat::percentBarPosition(*level));
        label->setText(DisplayFormat::percentText(*level));
    }
}

void MyForm::setupSpinBox_ValueChanged(std::size_t box)
{
    const SetupSpinBox &rules = SetupRules::setupSpinBoxes()[box];
    rules.cell->PutValue(
        SetupRules::registerFromBoxValue(rules.unit, setupSpinBoxControls[box]->value()));
    dumpHighlight.Highlight(*rules.cell);
}

void MyForm::labelStartMode_MouseClick(Qt::MouseButton button, QPoint position)
{
    if (!CheckServiceMode())
        return;
    if (button == Qt::LeftButton)
        LampStartMode.PutValue(SetupRules::startModeAt(position.x()));
    dumpHighlight.Highlight(LampStartMode);
}

void MyForm::labelStabModeSelector_Click()
{
    toggleServiceSwitch(LampStabMode);
}

// Not bound to service mode: whether the ballast starts by itself is the operator's choice.
void MyForm::butOnOffAfterStart_Click()
{
    if (const auto on = validValue(AfterPowerUpSwitchOnOff))
        AfterPowerUpSwitchOnOff.PutValue(SetupRules::toggled(*on));
    dumpHighlight.Highlight(AfterPowerUpSwitchOnOff);
}

// This bar has no hold: outside service mode it springs back to the ballast's level at once.
void MyForm::hScrollBarSetPowerAfterStart_Scroll()
{
    SettledScrollBar *bar = ui->hScrollBarSetPowerAfterStart;
    const auto level = static_cast<std::uint16_t>(bar->value());
    if (CheckServiceMode()) {
        ui->labelSetPowerAfterStart->setText(DisplayFormat::percentText(level));
        AfterPowerUpSetPower_Prc.PutValue(level);
    } else if (const auto reported = validValue(AfterPowerUpSetPower_Prc)) {
        bar->setValue(DisplayFormat::percentBarPosition(*reported));
    }
    dumpHighlight.Highlight(AfterPowerUpSetPower_Prc);
}

void MyForm::labelSwitchEnableProtectionLeakageFromLampCable_Click()
{
    toggleServiceSwitch(LeakageFromLampCableProtection_OnOff);
}

void MyForm::labelSwitchEnableProtectionLeakageInLampCable_Click()
{
    toggleServiceSwitch(LeakageInLampCableProtection_OnOff);
}

// A switch that only service mode may change; a click without a valid value (the last change
// not yet read back) changes nothing either.
void MyForm::toggleServiceSwitch(VexoDataClass &cell)
{
    const auto on = validValue(cell);
    if (on && CheckServiceMode())
        cell.PutValue(SetupRules::toggled(*on));
    dumpHighlight.Highlight(cell);
}

} // namespace Project2

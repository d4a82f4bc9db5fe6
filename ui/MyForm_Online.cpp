// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Online control: switching the ballast on and off and setting its level while it runs. Works in
// every service mode; the controls only put values into cells, the exchange thread sends them
// and the refresh shows what the ballast reports back.
#include "ui/MyForm.h"

#include "texts/DisplayFormat.h"
#include "ui/CellValue.h"
#include "ui/SetupRules.h"
#include "ui_MyForm.h"

namespace Project2 {

namespace {

// QProgressBar::setValue() repaints the bar at once, which paints and flushes the whole window
// behind it in the middle of the refresh; the new value is drawn instead with everything else the
// refresh changed, in the window's one paint after it.
void setBarValue(QProgressBar *bar, int value)
{
    if (bar->value() == value)
        return;
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(true); // schedules the bar's update
}

// A read-only level bar with its label: the bar stops at 75 and 100, the label tells the
// register's own number.
void showLevel(QProgressBar *bar, QLabel *label, const VexoDataClass &cell, bool linkGood)
{
    if (!linkGood) {
        setBarValue(bar, DisplayFormat::percentBarPosition(0));
        label->clear();
        return;
    }
    if (const auto value = validValue(cell)) {
        setBarValue(bar, DisplayFormat::percentBarPosition(*value));
        label->setText(DisplayFormat::percentText(*value));
    }
}

} // namespace

void MyForm::connectOnline()
{
    connect(ui->butOnOffOnline, &QPushButton::clicked, this, &MyForm::butOnOffOnline_Click);
    connect(ui->hScrollBarSetPowerOnLine, &SettledScrollBar::scrolled, this,
            &MyForm::hScrollBarSetPowerOnLine_Scroll);
    connect(ui->hScrollBarSetPowerOnLine, &SettledScrollBar::mouseCaptureReleased, this,
            &MyForm::hScrollBarSetPowerOnLine_MouseCapture);
    connect(ui->progressBarGetSetupForStabPrc, &ClickableProgressBar::clicked, this,
            &MyForm::progressBarGetSetupForStabPrc_MouseClick);
}

void MyForm::DisplayControlOnline(const RefreshPass &pass)
{
    ui->groupBoxControlOnLine->setEnabled(pass.portOpen());
    const bool linkGood = pass.linkGood();

    // Without a valid value (a toggle on its way) the button keeps the last reported state.
    ui->butOnOffOnline->setEnabled(linkGood);
    if (!linkGood)
        ui->butOnOffOnline->setImageIndex(0);
    else if (const auto on = validValue(OnLineSwitchOnOff))
        ui->butOnOffOnline->setImageIndex(SetupRules::switchPicture(*on));

    // While the user moves the bar the cell is held or pending, so the thumb stays where it is.
    ui->hScrollBarSetPowerOnLine->setEnabled(linkGood);
    if (!linkGood) {
        ui->hScrollBarSetPowerOnLine->setValue(DisplayFormat::percentBarPosition(0));
        ui->labelSetPowerOnLineView->clear();
    } else if (const auto level = validValue(OnLineSetPower_Prc)) {
        ui->hScrollBarSetPowerOnLine->setValue(DisplayFormat::percentBarPosition(*level));
        ui->labelSetPowerOnLineView->setText(DisplayFormat::percentText(*level));
    }

    showLevel(ui->progressBarGetSetupForStabPrc, ui->labelGetSetupForStabPrc, SetupForStab_Prc,
              linkGood);
    showLevel(ui->progressBarGetLoadPowerPrc, ui->labelGetLoadPowerPrc, LoadACPower_Prc, linkGood);
    showLevel(ui->progressBarGetLampCurrentPrc, ui->labelGetLampCurrentPrc, LampCurrent_Prc,
              linkGood);
}

// The picture does not change here: it follows the ballast's answer. Without a valid value the
// previous toggle has not been read back yet, and a second click must not undo it unseen.
void MyForm::butOnOffOnline_Click()
{
    if (const auto on = validValue(OnLineSwitchOnOff))
        OnLineSwitchOnOff.PutValue(SetupRules::toggled(*on));
    dumpHighlight.Highlight(OnLineSwitchOnOff);
}

void MyForm::hScrollBarSetPowerOnLine_Scroll()
{
    SettledScrollBar *bar = ui->hScrollBarSetPowerOnLine;
    const auto level = static_cast<std::uint16_t>(bar->value());
    ui->labelSetPowerOnLineView->setText(DisplayFormat::percentText(level));
    // The hold comes before the put, so no read-back of an older level slips in between.
    OnLineSetPower_Prc.bHoldRead = true;
    OnLineSetPower_Prc.PutValue(level);
    dumpHighlight.Highlight(OnLineSetPower_Prc);
    // A key or wheel step is a whole gesture: no mouse release will come to end its hold, and
    // the pending put alone keeps the refresh off the bar until the ballast's answer is read.
    if (!bar->gestureActive())
        OnLineSetPower_Prc.bHoldRead = false;
}

void MyForm::hScrollBarSetPowerOnLine_MouseCapture()
{
    OnLineSetPower_Prc.bHoldRead = false;
}

void MyForm::progressBarGetSetupForStabPrc_MouseClick(Qt::MouseButton /*button*/,
                                                      QPoint /*position*/)
{
    dumpHighlight.Highlight(SetupForStab_Prc);
}

} // namespace Project2

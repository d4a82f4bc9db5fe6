// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Register dump of both blocks, with the registers behind the control under the pointer
// highlighted.
#include "ui/MyForm.h"

#include "texts/DisplayFormat.h"
#include "ui_MyForm.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

#include <stdexcept>

namespace Project2 {

namespace {

// What leaving a control does to the highlight.
enum class Leave {
    Clear,
    // The state is explained by the flags: after the state picture, its flag words stay marked.
    ShowFlagWords,
};

struct HoverRow
{
    const char *control;
    const VexoDataClass *first;
    const VexoDataClass *last;
    Leave leave = Leave::Clear;
};

// Every control that shows or sets registers, with the registers it stands for. Controls that also
// highlight on a click or a change do that in their own handlers; this is only hover and leave.
constexpr HoverRow HoverRows[] = {
    // measured values
    {"textBoxVoltage", &ACVoltage_V, &ACVoltage_V},
    {"textBoxPower", &LoadACPower_Wt, &LoadACPower_Wt},
    {"textBoxLampCurrent", &LampCurrent_mA, &LampCurrent_mA},
    {"textBoxTemperature", &Temperature_Deg, &Temperature_Deg},
    {"textBoxTimeBeforStart", &TimeBeforStart_Sec, &TimeBeforStart_Sec},
    {"textBoxFreqCathodes", &CathodesFrequency_kHz, &CathodesFrequency_kHz},
    {"textBoxFreqLamp", &DischargeFrequency_kHz, &DischargeFrequency_kHz},
    {"textBoxUARTErrors", &UartErrors_Pcs, &UartErrors_Pcs},
    // operating state and error flags
    {"labelSystemState", &SystemState, &SystemState, Leave::ShowFlagWords},
    {"groupBoxErrorFlags", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF0", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF1", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF2", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF3", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF4", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF5", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF6", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF7", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF8", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF9", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF10", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF11", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF12", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF13", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF14", &ErrorsFlags, &CaptureErrorsFlags},
    {"checkBoxErrorF15", &ErrorsFlags, &CaptureErrorsFlags},
    // operating time and marks
    {"labelLampResource", &LampResource_Hours, &LampResource_Minutes},
    {"labelVEXOResource", &VexoResource_Hours, &VexoResource_Minutes},
    {"labelMaxTemperaturePoint", &MaxTemperaturePoint_Deg, &MaxTemperaturePoint_Minutes},
    {"labelMaxVoltagePoint", &MaxVoltagePoint_V, &MaxVoltagePoint_Minutes},
    {"labelLeakageFromCablePoint", &LeakageFromLampCablePoint_Hours,
     &LeakageFromLampCablePoint_Minutes},
    {"labelLeakageInCablePoint", &LeakageInLampCablePoint_Hours, &LeakageInLampCablePoint_Minutes},
    {"buttonResetLampResource", &CommandResetLampResource, &CommandResetLampResource},
    {"buttonResetMaxPoints", &CommandResetMaxPoints, &CommandResetMaxPoints},
    // online control
    {"butOnOffOnline", &OnLineSwitchOnOff, &OnLineSwitchOnOff},
    {"hScrollBarSetPowerOnLine", &OnLineSetPower_Prc, &OnLineSetPower_Prc},
    {"progressBarGetSetupForStabPrc", &SetupForStab_Prc, &SetupForStab_Prc},
    {"progressBarGetLoadPowerPrc", &LoadACPower_Prc, &LoadACPower_Prc},
    {"progressBarGetLampCurrentPrc", &LampCurrent_Prc, &LampCurrent_Prc},
    // service, saving
    {"buttonInputService", &InputServiceLogin, &InputServiceLogin},
    {"buttonSaveSetting", &CommandSaveSetting, &CommandSaveSetting},
    // lamp setup
    {"labelStartModeSelector", &LampStartMode, &LampStartMode},
    {"labelStabModeSelector", &LampStabMode, &LampStabMode},
    {"hScrollBarSetPowerAfterStart", &AfterPowerUpSetPower_Prc, &AfterPowerUpSetPower_Prc},
    {"butOnOffAfterStart", &AfterPowerUpSwitchOnOff, &AfterPowerUpSwitchOnOff},
    {"numericUpDownTimeBeforStart", &AfterPowerUpTimeBeforStart_Sec,
     &AfterPowerUpTimeBeforStart_Sec},
    {"numericUpDownNominalLampPower", &NominalLampPower_Wt, &NominalLampPower_Wt},
    {"numericUpDownNominalLampCurrent", &NominalLampCurrent_mA, &NominalLampCurrent_mA},
    {"numericUpDownHeatingCathodesCurrent", &HeatingCathodesCurrent_mA, &HeatingCathodesCurrent_mA},
    {"numericUpDownHeatingCathodesTime", &HeatingCathodesTime_Sec, &HeatingCathodesTime_Sec},
    {"numericUpDownHeatingLampPrc", &HeatingLamp_Prc, &HeatingLamp_Prc},
    {"numericUpDownHeatingLampTime", &HeatingLampTime_Sec, &HeatingLampTime_Sec},
    {"labelSwitchEnableProtectionLeakageFromLampCable", &LeakageFromLampCableProtection_OnOff,
     &LeakageFromLampCableProtection_OnOff},
    {"labelSwitchEnableProtectionLeakageInLampCable", &LeakageInLampCableProtection_OnOff,
     &LeakageInLampCableProtection_OnOff},
    // the ballast's own Modbus settings
    {"numericUpDownDeviceMBAdr", &DeviceModbusAddress, &DeviceModbusAddress},
    {"comboBoxDeviceMBBaudRate", &DeviceModbusBaudRate, &DeviceModbusBaudRate},
    {"comboBoxDeviceMBParity", &DeviceModbusParity, &DeviceModbusParity},
    {"comboBoxDeviceMBStopBits", &DeviceModbusStopBits, &DeviceModbusStopBits},
    {"buttonDeviceMBSetDefaultAdr", &DeviceModbusAddress, &DeviceModbusStopBits},
    {"labelSwitchDeviceMBAutoOffEnableIfDisconnected", &DeviceModbusAutoOffTimeIfDisconnected_Sec,
     &DeviceModbusAutoOffTimeIfDisconnected_Sec},
    // The auto-off timeout box: its pair is numericUpDownDeviceMBTimeout_MouseHover and
    // numericUpDownDeviceMBTimeout_MouseLeave, keyed like every other row by the control's name.
    {"numericUpDownDeviceMBAutoOffTimeIfDisconnected", &DeviceModbusAutoOffTimeIfDisconnected_Sec,
     &DeviceModbusAutoOffTimeIfDisconnected_Sec},
};

QTextCharFormat runFormat()
{
    QTextCharFormat format;
    format.setForeground(
        DisplayFormat::colourOf(DisplayFormat::TextColour::Navy, QApplication::palette()));
    format.setFontWeight(QFont::Bold);
    return format;
}

// A listing cut into its lines, each with whether it lies in the highlighted run.
struct ListingLines
{
    QStringList text;
    std::vector<bool> marked;
};

ListingLines linesOf(const RegisterDump::Listing &listing)
{
    ListingLines lines{listing.text.split(u'\n'), {}};
    qsizetype start = 0;
    for (const QString &line : lines.text) {
        lines.marked.push_back(listing.hasHighlight() && start >= listing.selectionStart &&
                               start < listing.selectionEnd);
        start += line.size() + 1;
    }
    return lines;
}

// Replaces only the lines whose text changed, when the run covers the same lines as before. With
// a lamp burning a handful of measurements change every pass; laying out those few lines costs a
// fraction of laying out the whole list. False when the list must be built anew.
bool replaceChangedLines(QTextDocument *document, const RegisterDump::Listing &shown,
                         const RegisterDump::Listing &next)
{
    if (shown.text.isEmpty())
        return false;
    const ListingLines was = linesOf(shown);
    const ListingLines now = linesOf(next);
    if (was.text.size() != now.text.size() || was.marked != now.marked ||
        document->blockCount() != now.text.size())
        return false;
    // One block of edits: the layout and the box's geometry are brought up to date once, after
    // the last line, rather than after each.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (int i = 0; i < static_cast<int>(now.text.size()); ++i) {
        if (was.text[i] == now.text[i])
            continue;
        const QTextBlock block = document->findBlockByNumber(i);
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(now.text[i], now.marked[i] ? runFormat() : QTextCharFormat());
    }
    cursor.endEditBlock();
    return true;
}

// One list box shows `next`. An unchanged list is left alone and a changed one is patched line by
// line where it can be: the refresh runs twice a second for as long as the window is open.
void showRegisterList(QTextEdit *box, RegisterDump::Listing &shown, RegisterDump::Listing next)
{
    QTextDocument *document = box->document();
    if (next == shown && !document->isEmpty())
        return;
    if (!replaceChangedLines(document, shown, next)) {
        box->setPlainText(next.text); // drops the colouring of the last run as well
        if (next.hasHighlight()) {
            QTextCursor run(document);
            run.setPosition(next.selectionStart);
            run.setPosition(next.selectionEnd, QTextCursor::KeepAnchor);
            run.mergeCharFormat(runFormat());
        }
    }
    // The box's own caret stays at the start with nothing selected, even over a run: a visible
    // selection would paint over the navy it is meant to show.
    if (box->textCursor().position() != 0 || box->textCursor().hasSelection())
        box->moveCursor(QTextCursor::Start);
    shown = std::move(next);
}

void clearRegisterList(QTextEdit *box, RegisterDump::Listing &shown)
{
    if (!box->document()->isEmpty())
        box->clear();
    shown = {};
}

} // namespace

void MyForm::connectRegisters()
{
    // One line per register, always: a wrapped header or rule would push the last registers out
    // of the box, which has no scroll bar. What does not fit is cut at the right edge instead.
    for (QTextEdit *list : {ui->richTextBoxMBAnRegData, ui->richTextBoxMBHoldRegData}) {
        list->setLineWrapMode(QTextEdit::NoWrap);
        list->document()->setDocumentMargin(1);
    }
    // A renamed control would silently lose its highlight; the window refuses to start instead.
    const QStringList missing = hoverTracker.track(this, hoverTable());
    if (!missing.isEmpty())
        throw std::logic_error("hover table names controls the window lacks: " +
                               missing.join(u", ").toStdString());
}

std::vector<HoverTracker::Binding> MyForm::hoverTable()
{
    std::vector<HoverTracker::Binding> bindings;
    for (const HoverRow &row : HoverRows) {
        const VexoDataClass &first = *row.first;
        const VexoDataClass &last = *row.last;
        HoverTracker::Action leave = [this] { dumpHighlight.UnHighlight(); };
        if (row.leave == Leave::ShowFlagWords)
            leave = [this] { dumpHighlight.Highlight(ErrorsFlags, CaptureErrorsFlags); };
        bindings.push_back({row.control,
                            [this, &first, &last] { dumpHighlight.Highlight(first, last); },
                            std::move(leave)});
    }
    return bindings;
}

void MyForm::DisplayModbusRegisters(const RefreshPass &pass)
{
    const bool open = pass.portOpen();
    ui->groupBoxModbusRegisters->setEnabled(open);
    if (!open) {
        clearRegisterList(ui->richTextBoxMBAnRegData, shownInputRegisters);
        clearRegisterList(ui->richTextBoxMBHoldRegData, shownHoldingRegisters);
        return;
    }
    // While the link is lost the lists keep the last good picture, highlight included: what the
    // ballast said last is still the best there is.
    if (!pass.linkGood())
        return;

    const RegisterDump::HighlightRange range{dumpHighlight.bHighlighting,
                                             dumpHighlight.iHighlighStartAdr,
                                             dumpHighlight.iHighlighEndAdr};
    showRegisterList(ui->richTextBoxMBAnRegData, shownInputRegisters,
                     RegisterDump::inputListing(VexoModbus.WorkAnalogInputRegister(), range));
    showRegisterList(ui->richTextBoxMBHoldRegData, shownHoldingRegisters,
                     RegisterDump::holdingListing(VexoModbus.WorkHoldingInputRegister(), range));
}

} // namespace Project2

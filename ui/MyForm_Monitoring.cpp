// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Monitoring: operating state, measured values, device identity, error flags, operating time and
// marks. Display only: nothing here puts a value into a cell.
#include "ui/MyForm.h"

#include "texts/DisplayFormat.h"
#include "ui/widgets/DisplayCheckBox.h"
#include "ui_MyForm.h"

#include <QApplication>
#include <QLocale>

#include <stdexcept>

namespace Project2 {

using DisplayFormat::LinkCondition;
using DisplayFormat::TextColour;

namespace {

template <typename Control> Control *control(QWidget *window, const QString &name)
{
    auto *found = window->findChild<Control *>(name);
    if (found == nullptr)
        throw std::logic_error("the window has no control " + name.toStdString());
    return found;
}

// Only the active and inactive text: a disabled control keeps the desktop's greyed look.
void paintText(QWidget *widget, TextColour colour)
{
    const QColor value = DisplayFormat::colourOf(colour, QApplication::palette());
    const QPalette &current = widget->palette();
    if (current.color(QPalette::Active, QPalette::WindowText) == value &&
        current.color(QPalette::Inactive, QPalette::WindowText) == value)
        return; // the usual case, twice a second: no palette copied
    QPalette colours = current;
    colours.setColor(QPalette::Active, QPalette::WindowText, value);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, value);
    widget->setPalette(colours);
}

// An unchanged text costs a line edit its cursor and selection, and the refresh a repaint.
void setBoxText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

std::optional<std::uint16_t> valueOf(const VexoDataClass &cell)
{
    std::uint16_t value = 0;
    if (cell.GetValue(value))
        return value;
    return std::nullopt;
}

} // namespace

void MyForm::connectMonitoring()
{
    // The type name is the ballast's own text: shown as it is, never as markup.
    ui->labelDeviceName->setTextFormat(Qt::PlainText);
    const auto &values = DisplayFormat::measuredValues();
    for (std::size_t i = 0; i < values.size(); ++i)
        measuredBoxes[i] = control<QLineEdit>(this, QString::fromLatin1(values[i].box));
    for (int bit = 0; bit < DisplayFormat::FlagCount; ++bit)
        errorFlagBoxes[bit] =
            control<DisplayCheckBox>(this, QStringLiteral("checkBoxErrorF%1").arg(bit));
}

void MyForm::DisplayStatus(const RefreshPass &pass)
{
    const std::optional<std::uint16_t> code = valueOf(SystemState);
    const auto look = DisplayFormat::systemStateLook(pass.link, code);
    if (!look)
        return;
    ui->labelSystemState->setImageIndex(look->picture);
    ui->labelVEXOStatus->setText(look->text);
    paintText(ui->labelVEXOStatus, look->colour);
}

void MyForm::DisplayMonitoringData(const RefreshPass &pass)
{
    const LinkCondition link = pass.link;
    ui->tableLayoutPanelMonitoring->setEnabled(link != LinkCondition::PortClosed);
    // The user's regional settings decide the decimal separator of the current.
    const QLocale locale;
    const auto &values = DisplayFormat::measuredValues();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (link != LinkCondition::LinkGood) {
            // A number from a link that has gone quiet would look live; better none at all.
            setBoxText(measuredBoxes[i], QString());
        } else if (const auto raw = valueOf(*values[i].cell)) {
            setBoxText(measuredBoxes[i], DisplayFormat::measuredText(values[i], *raw, locale));
        }
    }
}

void MyForm::DisplayTypeAndSoftVersion(const RefreshPass &pass)
{
    const LinkCondition link = pass.link;
    ui->groupBoxTypeAndSoftVer->setEnabled(link != LinkCondition::PortClosed);
    if (link == LinkCondition::LinkGood) {
        // Empty until the link has read them on this connection.
        ui->labelDeviceName->setText(QString::fromStdString(VexoModbus.sDeviceName()));
        ui->labelSoftVer->setText(QString::fromStdString(VexoModbus.sDeviceSoftVersion()));
    } else {
        ui->labelDeviceName->setText(QStringLiteral("---"));
        ui->labelSoftVer->setText(QStringLiteral("---"));
    }
}

void MyForm::DisplayErrorsFlags(const RefreshPass &pass)
{
    const LinkCondition link = pass.link;
    ui->groupBoxErrorFlags->setEnabled(link != LinkCondition::PortClosed);
    // Both words or neither: half a pair would show captured flags against stale current ones.
    std::optional<DisplayFormat::FlagWords> words;
    if (const auto current = valueOf(ErrorsFlags))
        if (const auto captured = valueOf(CaptureErrorsFlags))
            words = DisplayFormat::FlagWords{*current, *captured};

    for (int bit = 0; bit < DisplayFormat::FlagCount; ++bit) {
        const auto look = DisplayFormat::errorFlagLook(link, words, bit);
        if (!look)
            continue;
        DisplayCheckBox *box = errorFlagBoxes[bit];
        if (look->enabled)
            box->setEnabled(*look->enabled);
        const QColor colour = DisplayFormat::colourOf(look->colour, QApplication::palette());
        if (box->textColor() != colour)
            box->setTextColor(colour);
        // QCheckBox repaints on every setCheckState, even to the state it shows: sixteen boxes
        // and their group would be redrawn twice a second for nothing.
        if (box->checkState() != look->state)
            box->setCheckState(look->state);
    }
}

void MyForm::DisplayResourceData(const RefreshPass &pass)
{
    const LinkCondition link = pass.link;
    const bool open = link != LinkCondition::PortClosed;
    ui->groupBoxResource->setEnabled(open);
    ui->groupMaxPoint->setEnabled(open);
    ui->groupLeakagePoint->setEnabled(open);

    enum class Mark { OperatingTime, MaxTemperature, MaxVoltage, Leakage };
    struct Row
    {
        AutoSizeLabel *label;
        const VexoDataClass &hours;
        const VexoDataClass &minutes;
        const VexoDataClass *value; // the measured value of a maximum mark
        Mark mark;
    };
    const Row rows[] = {
        {ui->labelLampResource, LampResource_Hours, LampResource_Minutes, nullptr,
         Mark::OperatingTime},
        {ui->labelVEXOResource, VexoResource_Hours, VexoResource_Minutes, nullptr,
         Mark::OperatingTime},
        {ui->labelMaxTemperaturePoint, MaxTemperaturePoint_Hours, MaxTemperaturePoint_Minutes,
         &MaxTemperaturePoint_Deg, Mark::MaxTemperature},
        {ui->labelMaxVoltagePoint, MaxVoltagePoint_Hours, MaxVoltagePoint_Minutes,
         &MaxVoltagePoint_V, Mark::MaxVoltage},
        {ui->labelLeakageFromCablePoint, LeakageFromLampCablePoint_Hours,
         LeakageFromLampCablePoint_Minutes, nullptr, Mark::Leakage},
        {ui->labelLeakageInCablePoint, LeakageInLampCablePoint_Hours,
         LeakageInLampCablePoint_Minutes, nullptr, Mark::Leakage},
    };

    for (const Row &row : rows) {
        if (link != LinkCondition::LinkGood) {
            // The colour stays, so an alarming mark is red again the moment its text returns.
            row.label->setText(QString());
            continue;
        }
        // Only a whole mark is shown; while one of its registers has no value the label keeps the
        // last whole one.
        const auto hours = valueOf(row.hours);
        const auto minutes = hours ? valueOf(row.minutes) : std::nullopt;
        const auto value = minutes && row.value ? valueOf(*row.value) : std::nullopt;
        if (!minutes || (row.value && !value))
            continue;
        const std::uint16_t measured = value.value_or(0);

        DisplayFormat::MarkLook look;
        switch (row.mark) {
        case Mark::OperatingTime:
            look = DisplayFormat::operatingTimeLook(*hours, *minutes);
            break;
        case Mark::MaxTemperature:
            look = DisplayFormat::maxTemperatureLook(measured, *hours, *minutes);
            break;
        case Mark::MaxVoltage:
            look = DisplayFormat::maxVoltageLook(measured, *hours, *minutes);
            break;
        case Mark::Leakage:
            look = DisplayFormat::leakageLook(*hours, *minutes);
            break;
        }
        row.label->setText(look.text);
        if (look.colour)
            paintText(row.label, *look.colour);
    }
}

} // namespace Project2

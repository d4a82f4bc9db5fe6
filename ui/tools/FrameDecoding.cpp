// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools/FrameDecoding.h"

#include "link/RtuCodec.h"
#include "model/CodeRegisters.h"
#include "ui/tools/LineViewModel.h"
#include "ui/trends/EventText.h"

#include <QLocale>

namespace Project2 {

namespace {

using Outcome = LineFrame::Outcome;

// Turns a captured frame into one line of text for the line view. text() is the way in: it picks
// the request or the answer wording by the frame's direction, then appends remarks on CRC, echo,
// noise and response time. Both wordings take their register numbers from registers(), which the
// view's filter calls too, so the filter and the text agree on what a frame touches. Nothing is
// kept between calls.
constexpr int FirstInputRegister = 30001;
constexpr int FirstHoldingRegister = 40001;
constexpr std::size_t ValuesShown = 8;

// Tells which of the two number ranges a function works on. It also guards the lookup of code
// registers in valuesText().
bool holding(std::uint8_t function)
{
    return function == Rtu::ReadHoldingRegisters || function == Rtu::WriteSingleRegister ||
           function == Rtu::WriteMultipleRegisters;
}

QString hex2(unsigned value)
{
    // The mask keeps the result at two digits whatever is passed in, and the zero fill turns 4
    // into "04".
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Adds the frame's zero-based address to the first number of its range: function 04 at address 0
// with a count of 42 gives 30001…30042. Slave 0 and exception frames give nothing, so a filter on
// registers drops them.
std::optional<RegisterSpan> FrameDecoding::registers(const LineFrame &f)
{
    if (f.slave == 0 || f.exceptionCode != 0)
        return std::nullopt;
    int base = 0;
    if (f.function == Rtu::ReadInputRegisters)
        base = FirstInputRegister;
    else if (holding(f.function))
        base = FirstHoldingRegister;
    else
        return std::nullopt;
    int count = 1;
    // A single write carries no count and stays at 1. For the others a missing count falls back to
    // the number of values decoded.
    if (f.function != Rtu::WriteSingleRegister)
        count = f.count > 0 ? f.count : static_cast<int>(f.values.size());
    const int first = base + f.address;
    // Both ends are included, hence the -1. The lower bound of 1 keeps last from falling below
    // first when there is neither a count nor a value.
    return RegisterSpan{first, first + std::max(count, 1) - 1};
}

QString FrameDecoding::functionText(std::uint8_t function)
{
    switch (function) {
    case Rtu::ReadHoldingRegisters:
        return tr("03 чтение Holding");
    case Rtu::ReadInputRegisters:
        return tr("04 чтение Input");
    case Rtu::WriteSingleRegister:
        return tr("06 запись регистра");
    case Rtu::WriteMultipleRegisters:
        return tr("16 запись регистров");
    default:
        return tr("функция %1").arg(hex2(function));
    }
}

// The window's own words for the codes of the model's table; its English names stay below ui/.
QString FrameDecoding::exceptionName(ModbusException code)
{
    switch (code) {
    case ModbusException::IllegalFunction:
        return tr("недопустимая функция");
    case ModbusException::IllegalDataAddress:
        return tr("недопустимый адрес данных");
    case ModbusException::IllegalDataValue:
        return tr("недопустимое значение");
    case ModbusException::SlaveDeviceFailure:
        return tr("отказ устройства");
    case ModbusException::Acknowledge:
        return tr("принято, выполняется");
    case ModbusException::SlaveDeviceBusy:
        return tr("устройство занято");
    case ModbusException::NegativeAcknowledge:
        return tr("не может выполнить");
    case ModbusException::MemoryParityError:
        return tr("ошибка чётности памяти");
    case ModbusException::GatewayPathUnavailable:
        return tr("путь шлюза недоступен");
    case ModbusException::GatewayTargetFailed:
        return tr("устройство за шлюзом не ответило");
    }
    return {};
}

QString FrameDecoding::exceptionText(std::uint8_t code)
{
    // The number is shown even for a code outside the table, so a device's own code can still be
    // read off.
    const auto known = modbusExceptionOf(code);
    return hex2(code) + QLatin1Char(' ') +
           (known ? exceptionName(*known) : tr("нестандартный код"));
}

QString FrameDecoding::spanText(const RegisterSpan &span)
{
    if (span.first == span.last)
        return tr("регистр %1").arg(span.first);
    return tr("регистры %1…%2").arg(span.first).arg(span.last);
}

// The values, each login or command register's as what it means.
QString FrameDecoding::valuesText(const LineFrame &f)
{
    QStringList parts;
    // Long replies are cut to the first eight values; the ellipsis added after the loop marks the
    // cut.
    for (std::size_t i = 0; i < f.values.size() && i < ValuesShown; ++i) {
        // The i-th value belongs to the i-th register from the address: address 2 and i = 1 give
        // 40004.
        const auto reg = static_cast<std::uint16_t>(FirstHoldingRegister + f.address + i);
        // Input registers skip the lookup: they share addresses with the holding ones and would
        // get a meaning that isn't theirs.
        const auto meaning =
            holding(f.function) ? CodeRegisters::meaning(reg, f.values[i]) : std::nullopt;
        parts << (meaning ? QStringLiteral("(%1)").arg(Trends::codeMeaningText(*meaning))
                          : QString::number(f.values[i]));
    }
    if (f.values.size() > ValuesShown)
        parts << QStringLiteral("…");
    return parts.join(QLatin1Char(' '));
}

QString FrameDecoding::requestText(const LineFrame &f)
{
    QString text = tr("%1, аппарат %2").arg(functionText(f.function)).arg(f.slave);
    if (const auto span = registers(f))
        text += QStringLiteral(", ") + spanText(*span);
    // Only the single write shows its value in the request; other requests end with the register
    // span.
    if (f.function == Rtu::WriteSingleRegister && !f.values.empty())
        text += QStringLiteral(" = ") + valuesText(f);
    return text;
}

QString FrameDecoding::answerText(const LineFrame &f)
{
    QString text = LineViewModel::outcomeText(f.outcome);
    // Slave 0 means there is no sender to name, so the outcome alone is the whole text.
    if (f.slave == 0)
        return text;
    text += tr(": аппарат %1, функция %2").arg(f.slave).arg(hex2(f.function));
    if (f.exceptionCode != 0)
        return text + QStringLiteral(", ") + exceptionText(f.exceptionCode);
    // Only these three outcomes go on to show registers and values; the others end with the slave
    // and function.
    if (f.outcome != Outcome::Answer && f.outcome != Outcome::BadReply &&
        f.outcome != Outcome::Late)
        return text;
    if (f.function == Rtu::WriteSingleRegister) {
        if (const auto span = registers(f))
            return text + QStringLiteral(", ") + spanText(*span) + QStringLiteral(" = ") +
                   valuesText(f);
        return text;
    }
    if (!f.values.empty())
        text += tr(", %1 рег.: ").arg(f.values.size()) + valuesText(f);
    return text;
}

QString FrameDecoding::text(const LineFrame &f)
{
    // Everything not sent, including stale frames and the "no answer" entry, takes the answer
    // wording.
    QString text = f.direction == LineFrame::Direction::Sent ? requestText(f) : answerText(f);
    // Each remark is left out when the outcome already says the same.
    if (f.crc == LineFrame::Crc::Bad && f.outcome != Outcome::BadCrc)
        text += tr(", CRC неверна");
    if (f.echo)
        text += tr(", эхо");
    if (f.noise && f.outcome != Outcome::Noise)
        text += tr(", шум");
    // A negative time means none was measured. The count is in microseconds: 12345 is shown as
    // 12.3 ms, with the locale's decimal sign.
    if (f.responseTime.count() >= 0)
        text += tr(", %1 мс").arg(
            QLocale().toString(static_cast<double>(f.responseTime.count()) / 1000.0, 'f', 1));
    return text;
}

} // namespace Project2

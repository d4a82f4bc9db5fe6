// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/FrameText.h"

#include "link/RtuCodec.h"
#include "model/CodeRegisters.h"

#include <cstdio>
#include <ctime>

namespace Project2 {

namespace {

// Builds the text for a decoded LineFrame: its bytes as hex pairs, a one-line summary, and a log
// line that joins the two. The summary reads sent frames as requests and all other frames as
// answers. Hiding access codes concerns the hex alone, because the summary takes a known code's
// meaning from CodeRegisters whichever way the bytes are shown.
std::string hex2(unsigned value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// Only these functions address holding registers; an input register read at the same address means
// another register, so its values stay plain numbers.
bool holdingFunction(std::uint8_t function)
{
    return function == Rtu::ReadHoldingRegisters || function == Rtu::WriteSingleRegister ||
           function == Rtu::WriteMultipleRegisters;
}

// A value as the decoding shows it: its meaning where the register carries an access code.
std::string valueText(const LineFrame &f, std::size_t i)
{
    if (holdingFunction(f.function)) {
        // Frame addresses count from 0, register numbers from 40001: address 10 with i = 2 is
        // register 40013.
        const auto reg = static_cast<std::uint16_t>(40001 + f.address + i);
        if (const auto meaning = CodeRegisters::meaning(reg, f.values[i]))
            return "(" + std::string(CodeRegisters::english(*meaning)) + ")";
    }
    return std::to_string(f.values[i]);
}

std::string valuesText(const LineFrame &f)
{
    std::string text;
    for (std::size_t i = 0; i < f.values.size(); ++i) {
        // At most eight values are listed, so a long block read still fits on one line.
        if (i == 8) {
            text += " ...";
            break;
        }
        text += (i ? " " : "") + valueText(f, i);
    }
    return text;
}

// Which bytes of the frame hold a login or command register's value.
std::vector<bool> codeBytes(const LineFrame &f)
{
    std::vector<bool> hidden(f.bytes.size(), false);
    // An exception frame carries a code in place of register values, so there is nothing to hide.
    if (!holdingFunction(f.function) || f.exceptionCode != 0)
        return hidden;
    const bool sent = f.direction == LineFrame::Direction::Sent;
    // An adapter's echo puts the 8-byte request in front of the answer.
    const std::size_t base = !sent && f.echo ? 8 : 0;
    // `at` is the offset of a value's high byte, `index` its register counted from the start
    // address. The bounds check keeps a frame shorter than its fields claim from being written
    // past its end.
    const auto hide = [&](std::size_t at, std::size_t index) {
        const auto reg = static_cast<std::uint16_t>(40001 + f.address + index);
        if (CodeRegisters::isCodeRegister(reg) && at + 1 < hidden.size())
            hidden[at] = hidden[at + 1] = true;
    };
    // Slave, function and a two-byte address come first, so the value sits at offset 4 in request
    // and answer alike.
    if (f.function == Rtu::WriteSingleRegister) {
        hide(base + 4, 0);
    } else if (f.function == Rtu::ReadHoldingRegisters && !sent && base + 2 < f.bytes.size()) {
        // The byte count at offset 2 gives two bytes per register: a count of 4 means values at
        // offsets 3 and 5, or 11 and 13 behind an echo.
        const std::size_t count = f.bytes[base + 2] / 2u;
        for (std::size_t i = 0; i < count; ++i)
            hide(base + 3 + 2 * i, i);
    } else if (f.function == Rtu::WriteMultipleRegisters && sent) {
        // Seven bytes precede the values here: slave, function, address (2), register count (2)
        // and byte count.
        for (std::size_t i = 0; i < f.count; ++i)
            hide(7 + 2 * i, i);
    }
    bool any = false;
    for (const bool h : hidden)
        any = any || h;
    // The last two bytes are the CRC; it stays readable in frames where no value was hidden.
    if (any && hidden.size() >= 2)
        hidden[hidden.size() - 1] = hidden[hidden.size() - 2] = true;
    return hidden;
}

std::string requestText(const LineFrame &f)
{
    std::string text = hex2(f.function) + " " + std::string(functionName(f.function)) + " slave " +
                       std::to_string(f.slave) + " addr " + std::to_string(f.address);
    if (f.function == Rtu::WriteSingleRegister)
        return text + " = " + valuesText(f);
    return text + " x" + std::to_string(f.count);
}

std::string answerText(const LineFrame &f)
{
    using Outcome = LineFrame::Outcome;
    std::string text = std::string(outcomeName(f.outcome));
    // Slave 0 means the decoding found no frame to describe, so the outcome's name stands alone.
    if (f.slave == 0)
        return text;
    text += " slave " + std::to_string(f.slave) + " fc " + hex2(f.function);
    if (f.exceptionCode != 0)
        return text + " exception " + hex2(f.exceptionCode) + " " + std::string(f.exceptionName);
    if (f.outcome == Outcome::Answer || f.outcome == Outcome::BadReply ||
        f.outcome == Outcome::Late) {
        if (f.function == Rtu::WriteSingleRegister)
            return text + " addr " + std::to_string(f.address) + " = " + valuesText(f);
        if (!f.values.empty())
            return text + " " + std::to_string(f.values.size()) + " reg: " + valuesText(f);
    }
    return text;
}

} // namespace

std::string frameHex(const LineFrame &frame, Codes codes)
{
    const std::vector<bool> hidden =
        codes == Codes::Hidden ? codeBytes(frame) : std::vector<bool>(frame.bytes.size(), false);
    std::string text;
    // Two digits and a space for each byte.
    text.reserve(frame.bytes.size() * 3);
    for (std::size_t i = 0; i < frame.bytes.size(); ++i) {
        if (i)
            text += ' ';
        text += hidden[i] ? std::string("xx") : hex2(frame.bytes[i]);
    }
    return text;
}

std::string frameSummary(const LineFrame &frame)
{
    std::string text =
        frame.direction == LineFrame::Direction::Sent ? requestText(frame) : answerText(frame);
    // These suffixes are left out where the outcome's name already says the same.
    if (frame.crc == LineFrame::Crc::Bad && frame.outcome != LineFrame::Outcome::BadCrc)
        text += ", CRC bad";
    if (frame.echo)
        text += ", echo";
    if (frame.noise && frame.outcome != LineFrame::Outcome::Noise)
        text += ", noise";
    // A negative time means none was measured. Tenths are cut, not rounded: 12390 us gives "12.3
    // ms".
    if (frame.responseTime.count() >= 0)
        text += ", " + std::to_string(frame.responseTime.count() / 1000) + "." +
                std::to_string(frame.responseTime.count() / 100 % 10) + " ms";
    return text;
}

std::string frameLine(const LineFrame &frame, Codes codes)
{
    const auto since = frame.wall.time_since_epoch();
    const std::time_t seconds =
        static_cast<std::time_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000);
    std::tm local{};
    // localtime_r fills our own buffer, where localtime would share one between threads.
    localtime_r(&seconds, &local);
    char clock[32];
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    char head[64];
    const double gapMs = frame.sincePrevious.count() < 0
                             ? 0.0
                             : static_cast<double>(frame.sincePrevious.count()) / 1000.0;
    // Indexed by Direction's value, so the order must match that enum, and a new direction needs
    // an entry here.
    static constexpr const char *arrows[] = {"->", "<-", "<~", "<-"};
    std::snprintf(head, sizeof head, "%s.%03ld +%8.1f ms %s ", clock, ms, gapMs,
                  arrows[static_cast<int>(frame.direction)]);
    std::string line = head;
    if (!frame.bytes.empty())
        line += frameHex(frame, codes) + "  ";
    return line + "| " + frameSummary(frame);
}

} // namespace Project2

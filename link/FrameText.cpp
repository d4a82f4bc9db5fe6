// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/FrameText.h"

#include "link/RtuCodec.h"

#include <cstdio>
#include <ctime>

namespace Project2 {

namespace {

// Renders an already decoded LineFrame as text without parsing its bytes again. frameLine puts
// clock time, gap and a direction arrow in front of the output of frameHex and frameSummary.
// frameSummary takes requestText for sent frames and answerText for the others, then appends CRC,
// echo, noise and timing notes where they add something.
std::string hex2(unsigned value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

std::string valuesText(const LineFrame &f)
{
    std::string text;
    for (std::size_t i = 0; i < f.values.size(); ++i) {
        // Eight values are printed at most; a longer block ends in dots, while the caller's
        // register count still gives the full size.
        if (i == 8) {
            text += " ...";
            break;
        }
        text += (i ? " " : "") + std::to_string(f.values[i]);
    }
    return text;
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
    // Slave 0 means no slave was decoded, as with pure noise, so the outcome name is all there is
    // to say.
    if (f.slave == 0)
        return text;
    text += " slave " + std::to_string(f.slave) + " fc " + hex2(f.function);
    // Tested before the outcome, so an exception frame with a bad CRC shows its code as well.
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

std::string frameHex(const LineFrame &frame)
{
    std::string text;
    text.reserve(frame.bytes.size() * 3);
    for (std::size_t i = 0; i < frame.bytes.size(); ++i) {
        if (i)
            text += ' ';
        text += hex2(frame.bytes[i]);
    }
    return text;
}

std::string frameSummary(const LineFrame &frame)
{
    std::string text =
        frame.direction == LineFrame::Direction::Sent ? requestText(frame) : answerText(frame);
    // The BadCrc outcome already names the fault in the text, so the note is for other outcomes;
    // Noise is treated likewise below.
    if (frame.crc == LineFrame::Crc::Bad && frame.outcome != LineFrame::Outcome::BadCrc)
        text += ", CRC bad";
    if (frame.echo)
        text += ", echo";
    if (frame.noise && frame.outcome != LineFrame::Outcome::Noise)
        text += ", noise";
    // Microseconds are cut, not rounded, to a tenth of a millisecond: 12380 gives 12 and 123 % 10
    // = 3, so "12.3 ms". A negative time was not measured and is left out.
    if (frame.responseTime.count() >= 0)
        text += ", " + std::to_string(frame.responseTime.count() / 1000) + "." +
                std::to_string(frame.responseTime.count() / 100 % 10) + " ms";
    return text;
}

std::string frameLine(const LineFrame &frame)
{
    const auto since = frame.wall.time_since_epoch();
    const std::time_t seconds =
        static_cast<std::time_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000);
    std::tm local{};
    // localtime_r fills the caller's own tm, so threads do not share a result buffer.
    localtime_r(&seconds, &local);
    char clock[32];
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    char head[64];
    // The first frame since connect has a gap of -1, shown as 0.0.
    const double gapMs = frame.sincePrevious.count() < 0
                             ? 0.0
                             : static_cast<double>(frame.sincePrevious.count()) / 1000.0;
    // Indexed by the numeric value of Direction, so the order must follow Sent, Received, Stale,
    // None.
    static constexpr const char *arrows[] = {"->", "<-", "<~", "<-"};
    std::snprintf(head, sizeof head, "%s.%03ld +%8.1f ms %s ", clock, ms, gapMs,
                  arrows[static_cast<int>(frame.direction)]);
    std::string line = head;
    // A missing answer has no bytes, so its hex column is dropped.
    if (!frame.bytes.empty())
        line += frameHex(frame) + "  ";
    return line + "| " + frameSummary(frame);
}

} // namespace Project2

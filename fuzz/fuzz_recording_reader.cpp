// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The recording reader: any bytes are refused, read, or read up to a reported line; what it
// gives back is in time order, and a written copy of it reads back the same.
#include "record/CsvFormat.h"
#include "record/CsvReader.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace Project2::Record;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    const Csv::ReadResult read = Csv::readRecording(in);
    const Csv::Loaded &got = read.recording;
    if (read.refusal != Csv::Refusal::None) {
        require(got.samples.empty() && got.events.empty());
        require(!Csv::describe(read).empty());
        return 0;
    }
    for (std::size_t i = 1; i < got.samples.size(); ++i)
        require(got.samples[i - 1].timeMs <= got.samples[i].timeMs);
    for (std::size_t i = 1; i < got.events.size(); ++i)
        require(got.events[i - 1].timeMs <= got.events[i].timeMs);
    if (got.badLine)
        require(got.badLine->line >= 2 && !got.badLine->what.empty());

    // What was read, written again, reads back with the same rows.
    std::string text = Csv::header(got.info);
    std::int64_t start = got.samples.empty() ? 0 : got.samples.front().timeMs;
    if (!got.events.empty() && (got.samples.empty() || got.events.front().timeMs < start))
        start = got.events.front().timeMs;
    for (const Sample &s : got.samples)
        text += Csv::sampleRow(s, start);
    // Event texts, formula guard and all, come back as they were read (a carriage return inside a
    // text is the one thing a row cannot keep).
    std::vector<std::string> texts;
    for (const Event &e : got.events)
        if (e.text.find('\r') == std::string::npos) {
            text += Csv::eventRow(e, start);
            texts.push_back(e.text);
        }
    std::istringstream again(text);
    const Csv::ReadResult second = Csv::readRecording(again);
    require(second.refusal == Csv::Refusal::None && !second.recording.badLine);
    require(second.recording.samples.size() == got.samples.size());
    require(second.recording.events.size() == texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        require(second.recording.events[i].text == texts[i]);
    for (std::size_t i = 0; i < got.samples.size(); ++i) {
        require(second.recording.samples[i].status == got.samples[i].status);
        if (got.samples[i].status == SampleStatus::Ok)
            require(second.recording.samples[i].values == got.samples[i].values);
    }
    return 0;
}

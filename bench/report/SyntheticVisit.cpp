// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/report/SyntheticVisit.h"

#include "record/CsvFormat.h"

#include <cmath>
#include <fstream>
#include <random>

namespace Project2::Bench {

using Record::S;

// The address seeds the generator, so the same address and hours give the same visit again within
// one build, while different ballasts get different noise.
Report::VisitRecord syntheticVisit(int address, double hours)
{
    std::mt19937 random(static_cast<unsigned>(address));
    std::normal_distribution<double> noise(0, 1);
    Report::VisitRecord visit;
    visit.address = address;
    visit.deviceType = "VEXO-800";
    visit.firmware = "fw 3.2";
    visit.line.baud = 9600;
    const std::int64_t begin = 1'798'000'000'000;
    const auto rows = static_cast<std::size_t>(hours * 36'000);
    visit.samples.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        Record::Sample s;
        s.timeMs = s.wallMs = begin + static_cast<std::int64_t>(i) * 100;
        // Rows are 100 ms apart, so 6000 of them are 10 minutes: rows 0 to 5999 are on, 6000 to
        // 11999 off, and so on.
        const bool on = (i / 6000) % 2 == 0;
        // The last row of every 5000 is a gap, the first being row 4999. Its values are filled in
        // like those of any other row.
        s.status = i % 5000 == 4999 ? Record::SampleStatus::Gap : Record::SampleStatus::Ok;
        // Rounds to the nearest integer and stores 16 bits, so the values given must stay between
        // 0 and 65535.
        const auto set = [&](std::size_t series, double v) {
            s.values[series] = static_cast<std::uint16_t>(std::lround(v));
        };
        set(Record::index(S::ACVoltage_V), 230 + 3 * noise(random));
        set(Record::index(S::LoadACPower_Wt), on ? 400 + 5 * noise(random) : 2);
        set(Record::index(S::LampCurrent_mA), on ? 4000 + 30 * noise(random) : 0);
        set(Record::index(S::Temperature_Deg), 40 + 10 * std::sin(i / 20000.0) + noise(random));
        set(Record::index(S::SystemState), on ? 7 : 1);
        set(Report::ReportSeries::LampHours, 1000.0 * address + i / 36'000);
        visit.samples.push_back(s);
        const auto event = [&](Record::EventKind kind, std::uint16_t code,
                               std::optional<std::int32_t> old, std::optional<std::int32_t> now) {
            // An event takes the times of the current sample, which keeps the events in time
            // order; writeVisitFile relies on that when it merges them.
            visit.events.push_back({s.timeMs, s.wallMs, kind, code, old, now, {}});
        };
        if (i % 6000 == 0)
            event(on ? Record::EventKind::FlagCleared : Record::EventKind::FlagSet, 10, {}, {});
        // For 8 hours this is row 144,000; the save follows 100 rows, or 10 seconds, later.
        if (i == rows / 2)
            event(Record::EventKind::Write, 40024, 450, 400);
        if (i == rows / 2 + 100)
            event(Record::EventKind::Save, 0, {}, 1);
    }
    return visit;
}

// Merges samples and events into one file by time, with row times written against the first
// sample's.
bool writeVisitFile(const Report::VisitRecord &visit, const std::string &path)
{
    Record::SessionInfo info;
    info.tool = "vexo-bench-report";
    info.port = "/dev/ttyUSB0";
    info.baudrate = visit.line.baud;
    info.address = visit.address;
    info.device = visit.deviceType;
    info.firmware = visit.firmware;
    const std::int64_t start = visit.samples.empty() ? 0 : visit.samples.front().timeMs;
    info.startTimeMs = start;
    info.startWallMs = visit.samples.empty() ? 0 : visit.samples.front().wallMs;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string text = Record::Csv::header(info);
    auto event = visit.events.begin();
    for (const Record::Sample &s : visit.samples) {
        // Events up to and including a sample's time go before its row; the iterator only moves
        // forward, so each is written once.
        for (; event != visit.events.end() && event->timeMs <= s.timeMs; ++event)
            text += Record::Csv::eventRow(*event, start);
        text += Record::Csv::sampleRow(s, start);
        // Text is gathered to about 1 MiB before each write, which keeps memory small however long
        // the visit.
        if (text.size() > (1 << 20)) {
            out << text;
            text.clear();
        }
    }
    // Events later than the last sample, or all of them when there are no samples.
    for (; event != visit.events.end(); ++event)
        text += Record::Csv::eventRow(*event, start);
    out << text;
    // Closing flushes what is still buffered, so an error in the last write shows in the stream
    // state returned below.
    out.close();
    return bool(out);
}

} // namespace Project2::Bench

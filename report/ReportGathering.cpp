// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/ReportGathering.h"

#include "model/CodeRegisters.h"
#include "model/RegisterMap.h"

#include <algorithm>
#include <chrono>

namespace Project2::Report {

using Record::Event;
using Record::EventKind;
using Record::Sample;

// Turns one reading of a ballast, or the recording of a visit, into a BallastReport. Both sources
// meet in a VisitRecord: fromSnapshot fills one with at most a single sample, fromRecording moves
// a loaded recording into one, and fromVisit does the rest. There the first and last good samples
// become the start and end, settingRows merges device values, files and logged writes, and
// visitActions picks resets and saves out of the events. The functions keep no state between
// calls.
static_assert(Record::Series[ReportSeries::LampHours].reg == 30010);
// Samples hold their values by position in Record::Series, so each ReportSeries constant must stay
// on its register. Reordering the series without moving the constants stops the build here instead
// of showing one counter as another.
static_assert(Record::Series[ReportSeries::BallastHours].reg == 30008);
static_assert(Record::Series[ReportSeries::MaxTemperature].reg == 30020);
static_assert(Record::Series[ReportSeries::MaxVoltage].reg == 30023);
static_assert(Record::Series[ReportSeries::LeakageOutHours].reg == 30033);
static_assert(Record::Series[ReportSeries::LeakageInMinutes].reg == 30036);

namespace {

std::optional<std::uint16_t> registerOf(const BallastSnapshot &snapshot, std::uint16_t reg)
{
    for (const auto &named : RegisterMap::AllCells)
        if (named.number == reg)
            return snapshot.value(*named.cell);
    return {};
}

// Without a sample the result is nullopt, not 0, so a ballast that never answered is not reported
// as having zero hours.
std::optional<std::uint16_t> valueOf(const std::optional<Sample> &sample, Record::S series)
{
    if (!sample)
        return {};
    return sample->values[Record::index(series)];
}

// The pointer goes into `samples` and lasts only as long as that vector is left alone; fromVisit
// copies the sample at once. Null when no sample is Ok.
const Sample *firstGood(const std::vector<Sample> &samples)
{
    const auto it = std::find_if(samples.begin(), samples.end(), [](const Sample &s) {
        return s.status == Record::SampleStatus::Ok;
    });
    return it == samples.end() ? nullptr : &*it;
}

// Searches from the back. For Gap, Ok, Ok, Gap, firstGood finds the second sample and this finds
// the third; with one good sample both find the same one.
const Sample *lastGood(const std::vector<Sample> &samples)
{
    const auto it = std::find_if(samples.rbegin(), samples.rend(), [](const Sample &s) {
        return s.status == Record::SampleStatus::Ok;
    });
    return it == samples.rend() ? nullptr : &*it;
}

// `i` is a position in Backup::Settings(). No file, or a file with fewer values, gives nullopt,
// which lets settingRows fall through to its next source.
std::optional<std::uint16_t> fileValue(const Backup::SettingsFile *file, std::size_t i)
{
    if (!file || i >= file->values.size())
        return {};
    return file->values[i];
}

LineSettings lineOf(const Record::SessionInfo &info)
{
    LineSettings line;
    line.baud = info.baudrate;
    // Letters other than 'E' and 'O' count as no parity, just as stop bits other than 2 count as
    // one.
    line.parity = info.parity == 'E'   ? SerialParity::Even
                  : info.parity == 'O' ? SerialParity::Odd
                                       : SerialParity::None;
    line.stopBits = info.stopBits == 2 ? SerialStopBits::Two : SerialStopBits::One;
    return line;
}

} // namespace

std::optional<std::uint16_t> BallastReport::now(Record::S series) const
{
    return valueOf(end, series);
}

std::optional<std::uint16_t> BallastReport::atStart(Record::S series) const
{
    return valueOf(start, series);
}

int BallastReport::changedSettings() const
{
    return static_cast<int>(std::count_if(settings.begin(), settings.end(),
                                          [](const SettingRow &r) { return r.changed(); }));
}

Sample sampleOf(const BallastSnapshot &snapshot)
{
    Sample sample;
    sample.wallMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(snapshot.readAt.time_since_epoch())
            .count();
    sample.timeMs = sample.wallMs;
    sample.status = snapshot.blocksRead ? Record::SampleStatus::Ok : Record::SampleStatus::Gap;
    for (std::size_t s = 0; s < Record::SeriesCount; ++s) {
        const std::uint16_t reg = Record::Series[s].reg;
        if (CodeRegisters::isCodeRegister(reg))
            continue;
        // A sample has no mark for a single missing value, so a register the snapshot lacks is
        // stored as 0 and looks like a reading of zero.
        sample.values[s] = registerOf(snapshot, reg).value_or(0);
    }
    return sample;
}

Backup::DeviceValues settingsOf(const BallastSnapshot &snapshot)
{
    Backup::DeviceValues values;
    // settingRows matches values to settings by position, so an unknown value must keep its empty
    // place; skipping it would shift all later ones onto the wrong setting.
    for (const Backup::StoredSetting &setting : Backup::Settings())
        values.push_back(snapshot.value(*setting.cell));
    return values;
}

BallastReport fromSnapshot(const BallastSnapshot &snapshot, const LineSettings &line)
{
    VisitRecord visit;
    visit.address = snapshot.slave;
    visit.deviceType = snapshot.deviceName;
    visit.firmware = snapshot.softVersion;
    visit.line = line;
    // An unread snapshot adds no sample, which leaves the report's start and end empty while the
    // address and line settings still appear.
    if (snapshot.blocksRead) {
        visit.samples.push_back(sampleOf(snapshot));
        visit.settingsNow = settingsOf(snapshot);
    }
    return fromVisit(std::move(visit));
}

// settingsNow, before and after stay unset, for the caller to fill in before fromVisit. Otherwise
// the settings rows rest on the logged writes alone.
VisitRecord fromRecording(Record::Csv::Loaded recording)
{
    VisitRecord visit;
    visit.address = recording.info.address;
    visit.deviceType = recording.info.device;
    visit.firmware = recording.info.firmware;
    visit.line = lineOf(recording.info);
    visit.samples = std::move(recording.samples);
    visit.events = std::move(recording.events);
    return visit;
}

BallastReport fromVisit(VisitRecord visit)
{
    BallastReport b;
    b.address = visit.address;
    b.deviceType = std::move(visit.deviceType);
    b.firmware = std::move(visit.firmware);
    b.line = visit.line;
    if (const Sample *s = firstGood(visit.samples))
        b.start = *s;
    if (const Sample *s = lastGood(visit.samples))
        b.end = *s;
    // The rows and actions read visit.events, so both must be built before the events are moved
    // into the report below.
    b.settings = settingRows(visit.settingsNow, visit.events, visit.before, visit.after);
    b.actions = visitActions(visit.events);
    // A single sample makes no line to draw, so `recording` stays null and paintVisitChart draws
    // nothing. The ring is sized to the whole visit so that it has room for every sample, gaps
    // included.
    if (visit.samples.size() > 1) {
        auto ring = std::make_shared<Record::SampleRing>(visit.samples.size());
        for (const Sample &s : visit.samples)
            ring->append(s);
        b.recording = std::move(ring);
    }
    b.events = std::move(visit.events);
    return b;
}

std::vector<SettingRow> settingRows(const Backup::DeviceValues &now,
                                    const std::vector<Event> &events,
                                    const Backup::SettingsFile *before,
                                    const Backup::SettingsFile *after)
{
    const auto settings = Backup::Settings();
    std::vector<SettingRow> rows;
    rows.reserve(settings.size());
    for (std::size_t i = 0; i < settings.size(); ++i) {
        SettingRow row{&settings[i], fileValue(before, i), i < now.size() ? now[i] : std::nullopt};
        if (!row.after)
            row.after = fileValue(after, i);
        // Noted before the loop because the loop itself fills the row. Testing row.after inside it
        // would let only the first write in, while the last one must win. With no file or device
        // value, writes 5 to 7 and then 7 to 9 give before 5 and after 9.
        const bool beforeKnown = row.before.has_value();
        const bool afterKnown = row.after.has_value();
        for (const Event &e : events) {
            if (e.kind != EventKind::Write || e.code != settings[i].registerNumber())
                continue;
            if (!beforeKnown && !row.before && e.oldValue)
                row.before = static_cast<std::uint16_t>(*e.oldValue);
            if (!afterKnown && e.newValue)
                row.after = static_cast<std::uint16_t>(*e.newValue);
        }
        // A setting with neither a "before" file nor a logged old value gets equal sides; both
        // stay empty if nothing is known.
        if (!row.before)
            row.before = row.after;
        rows.push_back(row);
    }
    return rows;
}

std::vector<VisitAction> visitActions(const std::vector<Event> &events)
{
    std::vector<VisitAction> actions;
    for (const Event &e : events) {
        // Among cleared marks only the maximum temperature yields an action, so clearing several
        // marks together does not list the reset several times. A save without a result value is
        // skipped; a result of 1 means saved, any other a failed save.
        if (e.kind == EventKind::Cleared && e.code == Record::Series[ReportSeries::LampHours].reg)
            actions.push_back({e.wallMs, ActionKind::LampHoursReset, e.oldValue});
        else if (e.kind == EventKind::Cleared &&
                 e.code == Record::Series[ReportSeries::MaxTemperature].reg)
            actions.push_back({e.wallMs, ActionKind::MarksReset, {}});
        else if (e.kind == EventKind::Save && e.newValue)
            actions.push_back(
                {e.wallMs, *e.newValue == 1 ? ActionKind::Saved : ActionKind::SaveFailed, {}});
    }
    return actions;
}

} // namespace Project2::Report

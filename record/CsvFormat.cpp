// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/CsvFormat.h"

#include "model/IsoTime.h"
#include "record/RowFields.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace Project2::Record::Csv {

namespace {

void appendNumber(std::string &out, std::int64_t n)
{
    out += std::to_string(n);
}

// A missing value adds nothing; the caller has already written the comma before it, so the cell
// stays empty and the later columns keep their places.
void appendOptional(std::string &out, const std::optional<std::int32_t> &n)
{
    if (n)
        appendNumber(out, *n);
}

std::string reasonOf(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

// The text goes to a temporary file beside `path`, to the disk, then over `path` in one rename: a
// full disk or a crash leaves the earlier file whole. The temporary name is created afresh, never
// opened through a link or over a file that is there.
bool replaceFile(const std::string &path, const std::string &text, std::string &error)
{
    // Being in the same directory keeps both names on one file system, which rename() needs to
    // swap them in a single step.
    const std::string temporary = path + ".part";
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno == EEXIST ? temporary + " is in the way (an earlier save was cut off, or "
                                              "another one is under way); remove it and save again"
                                : "cannot create " + temporary + ": " + reasonOf(errno);
        return false;
    }
    std::size_t done = 0;
    int failure = 0;
    // write() may take only part of the text, so the loop goes on from `done`; a call interrupted
    // by a signal is simply repeated.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 sets no errno, so it is reported as EIO; repeating it could loop forever.
        if (n <= 0) {
            failure = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The sync must come before the rename, or a crash could leave `path` naming a file whose data
    // never reached the disk. From here on each step keeps the first error: a later one does not
    // overwrite `failure`.
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        failure = errno;
    // Only a temporary file created by this call gets here to be removed; one that was already
    // there made the function return earlier and is left alone.
    if (failure != 0) {
        ::unlink(temporary.c_str());
        error = "cannot write " + path + ": " + reasonOf(failure);
        return false;
    }
    return true;
}

// For example 9600 baud, parity N and 1 stop bit give "9600,8N1". The comma is meant to split it
// into two cells, so the result does not go through field().
std::string lineSettings(const SessionInfo &info)
{
    return std::to_string(info.baudrate) + ",8" + info.parity + std::to_string(info.stopBits);
}

} // namespace

namespace {

// Leading apostrophes are skipped, so text that already looks guarded counts as a formula too.
// That keeps the guard reversible: "=1" becomes "'=1", and a literal "'=1" becomes "''=1". Empty
// text, or apostrophes alone, is no formula.
bool startsFormula(std::string_view text)
{
    const std::size_t first = text.find_first_not_of('\'');
    if (first == std::string_view::npos)
        return false;
    switch (text[first]) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

} // namespace

std::string guardText(std::string_view text)
{
    return startsFormula(text) ? "'" + std::string(text) : std::string(text);
}

// Takes off exactly one apostrophe, and only where guardText() would have put one: "''=1" gives
// "'=1", while "'abc" comes back unchanged.
std::string unguardText(std::string_view text)
{
    if (!text.empty() && text.front() == '\'' && startsFormula(text.substr(1)))
        text.remove_prefix(1);
    return std::string(text);
}

// Line breaks turn into spaces first, so a record stays on one line; this is not undone on
// reading. The guard comes before the quoting, so its apostrophe ends up inside the quotes: =a,"b"
// is written as "'=a,""b""".
std::string field(std::string_view text)
{
    std::string clean(text);
    for (char &c : clean)
        if (c == '\n' || c == '\r')
            c = ' ';
    clean = guardText(clean);
    const bool quote = clean.find_first_of(",\"") != std::string::npos ||
                       (!clean.empty() && (clean.front() == ' ' || clean.back() == ' '));
    if (!quote)
        return clean;
    std::string out = "\"";
    for (const char c : clean) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::optional<std::vector<std::string>> splitRow(std::string_view line)
{
    RowFields fields;
    if (!fields.split(line))
        return std::nullopt;
    std::vector<std::string> out;
    out.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        out.emplace_back(fields[i]);
    return out;
}

std::string_view statusWord(SampleStatus status)
{
    switch (status) {
    case SampleStatus::Gap:
        return "gap";
    case SampleStatus::Closed:
        return "closed";
    default:
        return "ok";
    }
}

// The column line at the end fixes the order that sampleRow() and eventRow() follow: time, ms,
// status, the series, then the event columns. A change to one of the three needs the same change
// in the others.
std::string header(const SessionInfo &info)
{
    std::string out;
    out += std::string(Magic) + "," + std::to_string(Version) + "\n";
    out += "# tool," + field(info.tool) + "\n";
    out += "# port," + field(info.port) + "\n";
    out += "# line," + lineSettings(info) + "\n";
    out += "# address," + std::to_string(info.address) + "\n";
    out += "# device," + field(info.device) + "\n";
    out += "# firmware," + field(info.firmware) + "\n";
    if (!info.name.empty())
        out += "# name," + field(info.name) + "\n";
    out += "# started," + isoUtc(info.startWallMs) + "\n";
    out += "# separator,comma\n";
    out += "# decimal,point\n";
    out += "# unit,time_utc,ISO 8601 UTC\n";
    out += "# unit,ms,ms since started\n";
    for (const SeriesInfo &series : Series)
        out += "# unit," + std::string(series.name) + "," + std::string(series.unit) + "\n";
    out += std::string(TimeColumn) + "," + std::string(MsColumn) + "," + std::string(StatusColumn);
    for (const SeriesInfo &series : Series)
        out += "," + std::string(series.name);
    for (const std::string_view column : EventColumns)
        out += "," + std::string(column);
    out += "\n";
    return out;
}

std::string sampleRow(const Sample &sample, std::int64_t startTimeMs)
{
    std::string out = isoUtc(sample.wallMs);
    out += ',';
    appendNumber(out, sample.timeMs - startTimeMs);
    out += ',';
    out += statusWord(sample.status);
    for (std::size_t s = 0; s < SeriesCount; ++s) {
        out += ',';
        // A gap or closed sample keeps its commas but no numbers, so stored values are not
        // mistaken for readings.
        if (sample.status == SampleStatus::Ok)
            appendNumber(out, static_cast<std::int64_t>(physical(s, sample.values[s])));
    }
    // Five empty event cells, matching the kind, code, old value, new value and text that
    // eventRow() fills.
    out += ",,,,,\n";
    return out;
}

std::string eventRow(const Event &event, std::int64_t startTimeMs)
{
    std::string out = isoUtc(event.wallMs);
    out += ',';
    appendNumber(out, event.timeMs - startTimeMs);
    out += ",event";
    // One comma per series leaves those cells empty; the comma added next opens the kind column.
    out.append(SeriesCount, ',');
    out += ',';
    out += keyword(event.kind);
    out += ',';
    appendNumber(out, event.code);
    out += ',';
    appendOptional(out, event.oldValue);
    out += ',';
    appendOptional(out, event.newValue);
    out += ',';
    out += field(event.text);
    out += '\n';
    return out;
}

// Both ends of the time range are included. The whole text is built inside read(), and the disk is
// touched only after that has returned.
bool writeRecording(const std::string &path, const Recorder &recorder, std::int64_t fromTimeMs,
                    std::int64_t toTimeMs, std::string &error)
{
    std::string text = recorder.read([&](const SampleRing &ring, const Recorder::EventLog &log,
                                         const std::vector<Recorder::Session> &sessions) {
        const std::size_t first = ring.lowerBound(fromTimeMs);
        // The + 1 makes the end inclusive; the largest value is handled apart because adding to it
        // would overflow.
        const std::size_t end = toTimeMs == std::numeric_limits<std::int64_t>::max()
                                    ? ring.size()
                                    : ring.lowerBound(toTimeMs + 1);
        // The file has a single header, even if the range spans sessions: that of the last session
        // begun at or before the first sample. With sessions starting at samples 0, 500 and 900, a
        // first sample of 600 picks the second. If none matches, the latest session stands.
        SessionInfo info = sessions.empty() ? SessionInfo{} : sessions.back().info;
        const std::uint64_t firstSequence = ring.firstSequence() + first;
        for (const auto &session : sessions)
            if (session.firstSample <= firstSequence)
                info = session.info;
        // "ms" counts from the first row, sample or event, so it is never negative; with no row
        // at all there is nothing to count from.
        std::optional<std::int64_t> firstRow;
        std::int64_t firstWall = 0;
        if (first < end)
            firstRow = ring.timeMs(first);
        for (const Event &event : log.events)
            if (event.timeMs >= fromTimeMs && event.timeMs <= toTimeMs) {
                // An event moves the start only if it precedes the first sample. The search stops
                // at the first event in range, which relies on the log being in time order.
                if (!firstRow || event.timeMs < *firstRow) {
                    firstRow = event.timeMs;
                    firstWall = event.wallMs;
                }
                break;
            }
        const std::int64_t start = firstRow.value_or(0);
        info.startTimeMs = start;
        // Shifts the sample's wall time back to the start: a sample at 5000 ms with wall time
        // 100000, after an event at 4800, gives 99800.
        if (first < end)
            info.startWallMs = ring.wallMs(first) - (ring.timeMs(first) - start);
        else if (firstRow)
            info.startWallMs = firstWall;
        std::string out = header(info);
        auto nextEvent = log.events.begin();
        while (nextEvent != log.events.end() && nextEvent->timeMs < fromTimeMs)
            ++nextEvent;
        // Events sharing a sample's time go before it, as in the autosave's sort. `nextEvent` only
        // moves forward, so no event is written twice.
        const auto flushEventsUpTo = [&](std::int64_t timeMs) {
            while (nextEvent != log.events.end() && nextEvent->timeMs <= timeMs &&
                   nextEvent->timeMs <= toTimeMs)
                out += eventRow(*nextEvent++, start);
        };
        for (std::size_t i = first; i < end; ++i) {
            flushEventsUpTo(ring.timeMs(i));
            out += sampleRow(ring.sample(i), start);
        }
        // Writes the events after the last sample, or all those in range when there are no
        // samples.
        flushEventsUpTo(toTimeMs);
        return out;
    });

    return replaceFile(path, text, error);
}

} // namespace Project2::Record::Csv

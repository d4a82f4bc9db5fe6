// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/CsvReader.h"

#include "model/IsoTime.h"
#include "record/CsvFormat.h"
#include "record/RowFields.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace Project2::Record::Csv {

namespace {

// Every row holds some forty of these, nearly all of a few digits: those are read here, and
// anything long enough to leave 64 bits goes to from_chars, which knows where they end.
std::optional<std::int64_t> integer(std::string_view text)
{
    // A lone "-" fails the size test below and goes on to from_chars, which refuses it as it does
    // an empty text.
    const std::size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
    // Eighteen digits stay below 10^18, and 64 signed bits hold about 9.2 × 10^18, so the loop
    // needs no overflow check.
    if (text.size() > sign && text.size() - sign <= 18) {
        std::int64_t n = 0;
        for (std::size_t i = sign; i < text.size(); ++i) {
            // The subtraction is unsigned, so characters below '0' wrap to huge numbers and one
            // comparison refuses them too: in "1.5" the '.' is 46 - 48, far above 9.
            const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned('0');
            if (digit > 9)
                return std::nullopt;
            n = n * 10 + digit;
        }
        return sign ? -n : n;
    }
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character it cannot use, so the end is compared as well:
    // digits with something after them are no number.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

// Where each known column sits in the rows; -1 when the file has none.
struct Columns
{
    int time = -1;
    int ms = -1;
    int status = -1;
    // Indexed like Series, each entry holding a position in the row; event below is indexed like
    // EventColumns.
    std::array<int, SeriesCount> series{};
    std::array<int, 5> event{};
};

std::optional<Columns> columnsFrom(const RowFields &names)
{
    Columns c;
    // The arrays start at 0, which is a real column, so they must be set to -1 before the names
    // are looked up.
    c.series.fill(-1);
    c.event.fill(-1);
    // Columns are found by name, so their order in the file is free. An unknown name is passed
    // over, and of two equal names the later one counts.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        const int at = static_cast<int>(i);
        if (name == TimeColumn)
            c.time = at;
        else if (name == MsColumn)
            c.ms = at;
        else if (name == StatusColumn)
            c.status = at;
        else if (const auto s = seriesByName(name))
            c.series[*s] = at;
        else
            for (std::size_t e = 0; e < std::size(EventColumns); ++e)
                if (name == EventColumns[e])
                    c.event[e] = at;
    }
    // Only these three are needed to place a row in time and tell its kind. A missing series is
    // reported in missingColumns instead.
    if (c.time < 0 || c.ms < 0 || c.status < 0)
        return std::nullopt;
    return c;
}

void headerLine(const RowFields &fields, SessionInfo &info)
{
    // The caller makes sure there is at least one field. An unknown key changes nothing, and an
    // unreadable number or start time becomes 0 without refusing the file.
    const std::string_view key = fields[0];
    const auto value = [&](std::size_t i) { return unguardText(fields[i]); };
    if (key == "tool")
        info.tool = value(1);
    else if (key == "port")
        info.port = value(1);
    else if (key == "address")
        info.address = static_cast<int>(integer(value(1)).value_or(0));
    else if (key == "device")
        info.device = value(1);
    else if (key == "firmware")
        info.firmware = value(1);
    else if (key == "name")
        info.name = value(1);
    else if (key == "started")
        info.startWallMs = parseIsoUtc(value(1)).value_or(0);
    else if (key == "line") {
        info.baudrate = static_cast<int>(integer(value(1)).value_or(0));
        // "8N1" gives parity 'N' and stopBits '1' - '0' = 1; the leading 8 is not kept. A text of
        // any other length leaves both as they were.
        const std::string frame = value(2); // 8N1
        if (frame.size() == 3) {
            info.parity = frame[1];
            info.stopBits = frame[2] - '0';
        }
    }
}

using Problem = BadLine::Problem;

// What a row check can tell by itself; readFrom adds the line number and the line's text to make a
// BadLine of it.
struct Fault
{
    Problem problem = Problem::Time;
    std::string field;
};

std::string whatOf(const Fault &fault)
{
    switch (fault.problem) {
    case Problem::Time:
        return "time_utc is not an ISO 8601 UTC time";
    case Problem::Ms:
        return "ms is not a whole number";
    case Problem::MsRange:
        return "ms is negative or more than a hundred years";
    case Problem::Status:
        return "unknown status \"" + fault.field + "\"";
    case Problem::BackInTime:
        return "ms goes back in time";
    case Problem::Value:
        return fault.field + " is not a register value";
    case Problem::EventKind:
        return "unknown event \"" + fault.field + "\"";
    case Problem::EventCode:
        return "event code is not a register or flag number";
    case Problem::OldValue:
        return "old is not a number";
    case Problem::NewValue:
        return "new is not a number";
    case Problem::OpenQuote:
        return "a quoted field is not closed";
    case Problem::TooLong:
        return "the line is longer than " + std::to_string(MaxLineBytes) + " bytes";
    }
    return {};
}

class RowReader
{
public:
    explicit RowReader(const Columns &columns)
        : c(columns)
    {}

    // False with `why` set when the row cannot be taken.
    bool take(const RowFields &row, Loaded &out, Fault &why)
    {
        // A column the file lacks reads as an empty cell, which the checks below treat like a cell
        // left blank.
        const auto cell = [&](int at) {
            return at >= 0 ? row[static_cast<std::size_t>(at)] : std::string_view();
        };
        const auto wall = parseIsoUtc(cell(c.time));
        if (!wall) {
            why = {Problem::Time, {}};
            return false;
        }
        const auto ms = integer(cell(c.ms));
        if (!ms) {
            why = {Problem::Ms, {}};
            return false;
        }
        // Counted from the recording's start, and bounded, so that the start and each row's time
        // stay far inside 64 bits whatever a file says.
        if (*ms < 0 || *ms > MaxMs) {
            why = {Problem::MsRange, {}};
            return false;
        }
        if (!mHaveStart) {
            // The first row with a usable time fixes the start, and later rows are placed by ms
            // alone. With a wall time of 1,000,000 and ms 500 the start is 999,500; a row with ms
            // 1,500 then lies at 1,001,000, whatever its own wall clock says.
            mStart = *wall - *ms;
            mHaveStart = true;
        }
        const std::int64_t timeMs = mStart + *ms;
        const std::string_view status = cell(c.status);
        // Event rows leave here, before the check for going back in time: their order is restored
        // by the sort at the end of readFrom.
        if (status == "event")
            return takeEvent(cell, timeMs, *wall, out, why);

        Sample sample;
        sample.timeMs = timeMs;
        sample.wallMs = *wall;
        if (status == "ok")
            sample.status = SampleStatus::Ok;
        else if (status == "gap")
            sample.status = SampleStatus::Gap;
        else if (status == "closed")
            sample.status = SampleStatus::Closed;
        else {
            why = {Problem::Status, std::string(status)};
            return false;
        }
        // Two samples may share a time; only a step back is refused. Samples are not sorted
        // afterwards, so their order in Loaded rests on this check.
        if (!out.samples.empty() && timeMs < out.samples.back().timeMs) {
            why = {Problem::BackInTime, {}};
            return false;
        }
        // The series cells of gap and closed rows are not looked at, so they may be empty. In an
        // ok row a blank cell under a known series column refuses the row.
        if (sample.status == SampleStatus::Ok)
            for (std::size_t s = 0; s < SeriesCount; ++s) {
                if (c.series[s] < 0)
                    continue;
                const auto v = integer(cell(c.series[s]));
                const std::int64_t low = Series[s].isSigned ? -32768 : 0;
                const std::int64_t high = Series[s].isSigned ? 32767 : 65535;
                if (!v || *v < low || *v > high) {
                    why = {Problem::Value, std::string(Series[s].name)};
                    return false;
                }
                // A signed value is kept as its 16-bit pattern, as the register holds it: -15 is
                // stored as 65521.
                sample.values[s] = static_cast<std::uint16_t>(*v);
            }
        // The sample is added only after every check has passed, so a refused row leaves nothing
        // in the recording.
        out.samples.push_back(sample);
        return true;
    }

private:
    template <typename Cell>
    bool takeEvent(const Cell &cell, std::int64_t timeMs, std::int64_t wallMs, Loaded &out,
                   Fault &why)
    {
        Event event;
        event.timeMs = timeMs;
        event.wallMs = wallMs;
        // Without an event column the cell is empty and matches no keyword, so such a file reads
        // up to its first event row.
        const auto kind = kindFromKeyword(cell(c.event[0]));
        if (!kind) {
            why = {Problem::EventKind, std::string(cell(c.event[0]))};
            return false;
        }
        event.kind = *kind;
        const std::string_view code = cell(c.event[1]);
        // An empty code leaves the event's 0.
        if (!code.empty()) {
            const auto n = integer(code);
            if (!n || *n < 0 || *n > 65535) {
                why = {Problem::EventCode, {}};
                return false;
            }
            event.code = static_cast<std::uint16_t>(*n);
        }
        // k = 0 reads the "old" column and k = 1 the "new" one. An empty cell leaves the value
        // unset, which is not the same as a recorded 0.
        for (int k = 0; k < 2; ++k) {
            const std::string_view text = cell(c.event[2 + k]);
            if (text.empty())
                continue;
            const auto n = integer(text);
            if (!n || *n < std::numeric_limits<std::int32_t>::min() ||
                *n > std::numeric_limits<std::int32_t>::max()) {
                why = {k == 0 ? Problem::OldValue : Problem::NewValue, {}};
                return false;
            }
            (k == 0 ? event.oldValue : event.newValue) = static_cast<std::int32_t>(*n);
        }
        event.text = unguardText(cell(c.event[4]));
        out.events.push_back(std::move(event));
        return true;
    }

    // Held by reference: the Columns must outlive the reader.
    const Columns &c;
    bool mHaveStart = false;
    std::int64_t mStart = 0; // the recording's start on its own time axis
};

// The first 120 bytes of a line, not cutting a UTF-8 character in two.
std::string shownPart(std::string_view line)
{
    constexpr std::size_t Shown = 120;
    if (line.size() <= Shown)
        return std::string(line);
    std::size_t end = Shown;
    // Bytes of the form 10xxxxxx continue a character. If a two-byte character lies at 119 and
    // 120, end moves back to 119 and the whole character is left out. line[end] exists, since the
    // line is longer than Shown.
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        --end;
    return std::string(line.substr(0, end));
}

// The file's lines, read in blocks, each line at most MaxLineBytes long. A line is handed out as
// a view into the block it lies in, or, when it runs over from one block into the next, into a
// buffer that keeps its parts; either holds until the next call. The progress callback is asked
// between blocks, so a cancel takes effect however long the lines are.
class LineSource
{
public:
    enum class Got { Line, End, TooLong, Cancelled };

    LineSource(std::istream &in, const Progress &progress)
        : mIn(in)
        , mProgress(progress)
        , mBlock(BlockBytes)
    {}

    Got next(std::string_view &line)
    {
        // This ends the life of a line handed out from the buffer; fill() does the same to one
        // that lies in the block.
        mCarried.clear();
        bool carried = false;
        while (true) {
            if (mPos == mEnd) {
                // Not asked before the first block, when there is nothing to tell. On a cancel,
                // the part of a line carried so far is dropped.
                if (mProgress && mBytes > 0 && !mProgress(mBytes))
                    return Got::Cancelled;
                // At the end of the input a carried part is a last line without a newline and is
                // still handed out; the call after it gives End.
                if (!fill()) {
                    line = mCarried;
                    return carried ? Got::Line : Got::End;
                }
            }
            const char *from = mBlock.data() + mPos;
            const std::size_t left = mEnd - mPos;
            const auto *newline = static_cast<const char *>(std::memchr(from, '\n', left));
            const std::size_t n = newline ? static_cast<std::size_t>(newline - from) : left;
            // A line of exactly MaxLineBytes passes. For a longer one the buffer is filled just up
            // to the limit, so its beginning can be shown. mPos stays where it is, so reading is
            // not meant to go on after TooLong.
            if (mCarried.size() + n > MaxLineBytes) {
                mCarried.append(from, MaxLineBytes - mCarried.size());
                line = mCarried;
                return Got::TooLong;
            }
            mPos += n;
            // The usual case: the line lies whole in the block and is not copied.
            if (newline && !carried) {
                ++mPos;
                line = std::string_view(from, n);
                return Got::Line;
            }
            // A line of 100 bytes that begins at offset 65,500 of a block leaves 36 bytes here,
            // and the next round adds the other 64.
            mCarried.append(from, n);
            if (newline) {
                ++mPos;
                line = mCarried;
                return Got::Line;
            }
            carried = true;
        }
    }

private:
    static constexpr std::size_t BlockBytes = 64 * 1024;

    bool fill()
    {
        mIn.read(mBlock.data(), static_cast<std::streamsize>(mBlock.size()));
        // The last block is usually short and sets the stream's fail state, so the byte count
        // decides, not the stream; the read after it gets 0.
        const auto got = static_cast<std::size_t>(mIn.gcount());
        mPos = 0;
        mEnd = got;
        mBytes += got;
        return got > 0;
    }

    std::istream &mIn;
    const Progress &mProgress;
    std::vector<char> mBlock;
    std::size_t mPos = 0;
    std::size_t mEnd = 0;
    std::string mCarried; // a line that runs over a block's end
    std::uint64_t mBytes = 0;
};

} // namespace

namespace {

// Reads the first line, the "#" lines, the column names and then the rows, in that order. A
// failure before the rows is a refusal; one among them keeps the rows already read and sets
// badLine.
ReadResult readFrom(std::istream &in, const Progress &progress, std::uint64_t expectedBytes)
{
    ReadResult result;
    Loaded &out = result.recording;
    // Room for the rows a file of this size holds, so that the samples are not moved as they
    // grow; bounded, since a size is only what the file system says.
    constexpr std::uint64_t SmallestRowBytes = 96, MostRowsReserved = 1 << 20;
    // A file of 9,600,000 bytes reserves 100,000 samples. An unknown size is passed as 0 and
    // reserves nothing.
    out.samples.reserve(std::min(expectedBytes / SmallestRowBytes, MostRowsReserved));
    LineSource source(in, progress);
    RowFields fields;
    std::string_view line;
    std::size_t number = 0;
    bool tooLong = false;
    // False means the end, a cancel or a line too long, told apart by result.cancelled and
    // tooLong. Blank and "#" lines are counted too, so that the number matches the line in the
    // file.
    const auto next = [&]() -> bool {
        switch (source.next(line)) {
        case LineSource::Got::End:
            return false;
        case LineSource::Got::Cancelled:
            result.cancelled = true;
            return false;
        case LineSource::Got::TooLong:
            ++number;
            tooLong = true;
            return false;
        case LineSource::Got::Line:
            break;
        }
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    };

    if (!next()) {
        if (result.cancelled)
            return result;
        result.refusal = Refusal::NotARecording;
        result.detail =
            tooLong ? "its first line is longer than " + std::to_string(MaxLineBytes) + " bytes"
                    : "the file is empty";
        return result;
    }
    if (line.substr(0, 3) == "\xEF\xBB\xBF")
        line.remove_prefix(3); // a spreadsheet's byte order mark
    const bool split = fields.split(line);
    // A spreadsheet may save the first line as "VEXO-RECORDING,1,,,"; without this its size would
    // not be 2.
    if (split)
        fields.dropTrailingEmpty();
    if (!split || fields.size() != 2 || fields[0] != Magic) {
        result.refusal = Refusal::NotARecording;
        return result;
    }
    // Compared as text, so "01" is refused as well.
    if (fields[1] != std::to_string(Version)) {
        result.refusal = Refusal::UnsupportedVersion;
        result.detail = fields[1];
        return result;
    }

    std::optional<Columns> columns;
    while (next()) {
        if (line.empty())
            continue;
        if (line[0] == '#') {
            std::string_view rest = line.substr(1);
            while (!rest.empty() && rest.front() == ' ')
                rest.remove_prefix(1);
            if (fields.split(rest) && !fields.empty())
                headerLine(fields, out.info);
            continue;
        }
        if (fields.split(line))
            columns = columnsFrom(fields);
        // The first line that is neither blank nor a "#" line has to be the column names; no later
        // line is tried.
        break;
    }
    if (!columns) {
        result.refusal = Refusal::NoColumns;
        return result;
    }
    for (std::size_t s = 0; s < SeriesCount; ++s)
        if (columns->series[s] < 0)
            out.missingColumns.emplace_back(Series[s].name);

    RowReader rows(*columns);
    while (next()) {
        if (line.empty() || line[0] == '#')
            continue;
        Fault why;
        if (!fields.split(line))
            why = {Problem::OpenQuote, {}};
        else if (rows.take(fields, out, why))
            continue;
        // Reading stops at the first bad row. The view in line is still valid here, since next()
        // has not been called again.
        out.badLine = BadLine{number, why.problem, why.field, whatOf(why), shownPart(line)};
        break;
    }
    // Reached only when next() ended the loop, so it cannot replace a badLine set above. line
    // holds the beginning that LineSource kept.
    if (tooLong) {
        const Fault why{Problem::TooLong, {}};
        out.badLine = BadLine{number, why.problem, why.field, whatOf(why), shownPart(line)};
    }
    // Event times were not checked against each other while reading. The sort is stable, so events
    // of the same moment keep the file's order.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const Event &a, const Event &b) { return a.timeMs < b.timeMs; });
    // 0 stands for a start that the header lacks or that could not be parsed.
    if (out.info.startWallMs == 0 && !out.samples.empty())
        out.info.startWallMs = out.samples.front().wallMs;
    return result;
}

} // namespace

ReadResult readRecording(std::istream &in, const Progress &progress)
{
    return readFrom(in, progress, 0);
}

ReadResult readRecordingFile(const std::string &path, const Progress &progress)
{
    // Binary, so that the bytes arrive unchanged on every platform; readFrom takes off the '\r' of
    // a line end itself.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ReadResult result;
        result.refusal = Refusal::CannotOpen;
        result.detail = std::strerror(errno);
        return result;
    }
    // The size only guides the reservation, so failing to get it must not stop the reading;
    // without the error code, file_size would throw.
    std::error_code ignored;
    const std::uintmax_t size = std::filesystem::file_size(path, ignored);
    return readFrom(file, progress, ignored ? 0 : size);
}

std::string describe(const ReadResult &result)
{
    switch (result.refusal) {
    case Refusal::None:
        // A file taken with a bad line still has a sentence. An empty text means neither a refusal
        // nor a bad line, and says nothing of a cancel.
        if (result.recording.badLine)
            return "line " + std::to_string(result.recording.badLine->line) + ": " +
                   result.recording.badLine->what;
        return {};
    case Refusal::CannotOpen:
        return "cannot open the file: " + result.detail;
    case Refusal::NotARecording:
        return "not a recording of UV VEXO Control (its first line is not " + std::string(Magic) +
               ",<version>)" + (result.detail.empty() ? "" : ": " + result.detail);
    case Refusal::UnsupportedVersion:
        return "recording format version " + result.detail + " is not known to this version";
    case Refusal::NoColumns:
        return "the recording has no row of column names with time_utc, ms and status";
    }
    return {};
}

} // namespace Project2::Record::Csv

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Recorder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace Project2::Record::Csv {

// Why a file was not taken at all.
enum class Refusal {
    None,
    CannotOpen,         // detail: the system's reason
    NotARecording,      // the first line is not "VEXO-RECORDING,<version>" (detail: why, if
                        // more than that)
    UnsupportedVersion, // detail: the version found
    NoColumns,          // no row of column names, or one without time_utc, ms and status
};

// A line that could not be read: the recording holds everything before it.
struct BadLine
{
    enum class Problem {
        Time,       // time_utc is no ISO 8601 UTC time
        Ms,         // ms is no whole number
        MsRange,    // ms is negative or further from the start than any recording can be
        Status,     // field: the status found
        BackInTime, // ms goes back
        Value,      // field: the column whose value is no register value
        EventKind,  // field: the event found
        EventCode,  // code is no register or flag number
        OldValue,   // old is no number
        NewValue,   // new is no number
        OpenQuote,  // a quoted field is not closed
        TooLong,    // the line is longer than any row a recording holds
    };
    std::size_t line = 0; // 1-based
    Problem problem = Problem::Time;
    std::string field;
    std::string what; // in plain English, for the log and the tests
    std::string text; // the line itself, its first 120 bytes
};

struct Loaded
{
    SessionInfo info;
    std::vector<Sample> samples; // in time order
    std::vector<Event> events;   // in time order
    std::optional<BadLine> badLine;
    // Series the file has no column for (left at 0, NaN in charts where the row is no good).
    std::vector<std::string> missingColumns;
};

struct ReadResult
{
    Refusal refusal = Refusal::None;
    std::string detail;
    Loaded recording;
    bool cancelled = false; // the progress callback said stop: the rows are those read so far
};

// A row is a few hundred bytes; an event's text a line of the status bar. Anything longer is no
// recording's, and reading it whole would let a device file or a damaged file take all memory.
inline constexpr std::size_t MaxLineBytes = 64 * 1024;
// "ms" counts from the recording's start, up to a hundred years.
inline constexpr std::int64_t MaxMs = 100LL * 366 * 24 * 3600 * 1000;

// Told how many bytes have been read, now and then (every few thousand lines or tens of
// kilobytes, whichever comes first); false stops the reading.
using Progress = std::function<bool(std::uint64_t bytesRead)>;

// Reads a recording. A file cut off in the middle or edited by hand gives every row up to the
// first one it cannot read, and that row's line number (a last row cut off by a crash is such a
// row); extra empty columns that a spreadsheet adds, blank lines and "#" lines are ignored.
ReadResult readRecording(std::istream &in, const Progress &progress = {});
ReadResult readRecordingFile(const std::string &path, const Progress &progress = {});

// One sentence for a refusal, in English (the window has its own texts).
std::string describe(const ReadResult &result);

} // namespace Project2::Record::Csv

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Recorder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The recording file (docs/recording-file.md): a first line naming the format and its version,
// "#" header lines, one row of column names, then one row per pass and one per event, in time
// order. Comma-separated, point decimals, UTF-8.
namespace Project2::Record::Csv {

inline constexpr std::string_view Magic = "VEXO-RECORDING";
inline constexpr int Version = 1;

// The columns before the series and after them.
inline constexpr std::string_view TimeColumn = "time_utc";
inline constexpr std::string_view MsColumn = "ms";
inline constexpr std::string_view StatusColumn = "status";
inline constexpr std::string_view EventColumns[] = {"event", "code", "old", "new", "text"};

std::string header(const SessionInfo &info);
// `startTimeMs`: the recording's start on the recorder's time axis; "ms" counts from it.
std::string sampleRow(const Sample &sample, std::int64_t startTimeMs);
std::string eventRow(const Event &event, std::int64_t startTimeMs);

std::string_view statusWord(SampleStatus status);

// One text field, quoted when it holds a separator, a quote or surrounding spaces; line ends become
// spaces, since a row is one line. Text that a spreadsheet would run as a formula gets a leading
// apostrophe (guardText); numbers are written without field(), so "-1.5" stays a number.
std::string field(std::string_view text);
// "=1+2" → "'=1+2": a cell starting with = + - @, a tab or a carriage return is a formula to a
// spreadsheet. Text that already starts with apostrophes before such a character gets one more,
// so unguardText gives every text back exactly.
std::string guardText(std::string_view text);
std::string unguardText(std::string_view text);
// The fields of one line, each a string of its own (the reader splits its rows with RowFields,
// which copies nothing); nullopt when a quote is left open or stray text follows a closing one.
std::optional<std::vector<std::string>> splitRow(std::string_view line);

// The whole ring, or the part of it between two times (inclusive), with its events, as one
// file. False with `error` set when the file could not be written.
bool writeRecording(const std::string &path, const Recorder &recorder, std::int64_t fromTimeMs,
                    std::int64_t toTimeMs, std::string &error);

} // namespace Project2::Record::Csv

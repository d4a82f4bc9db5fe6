// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsFile.h"
#include "record/CsvReader.h"
#include "report/BallastReport.h"

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

// The ballasts of a report read from a visit's recording files, for a report made from the
// command line.
namespace Project2::Report {

// One recording file as the report takes it.
struct RecordingFile
{
    std::string path;
    Record::Csv::Refusal refusal = Record::Csv::Refusal::None;
    std::string problem;                         // a refusal, in one sentence (describe())
    std::optional<Record::Csv::BadLine> badLine; // the rows before it are in the report
    BallastReport ballast;                       // when the file was not refused
};

struct RecordingsRead
{
    // In the order of the paths, up to and with the first file refused: the report is made of
    // all of them or of none.
    std::vector<RecordingFile> files;
    bool stopped = false;
};

// Reads each file to its ballast's report, with `before` and `after` as the settings files
// chosen for it. The files are read side by side, on as many threads as the machine has cores
// (`threads`, when given, in their place) and no more than there are files; the result does not
// depend on how many. Once a file is refused the ones after it are left (their reading stops);
// `stop` ends every reading.
RecordingsRead readRecordings(const std::vector<std::string> &paths,
                              const Backup::SettingsFile *before, const Backup::SettingsFile *after,
                              std::stop_token stop = {}, unsigned threads = 0);

} // namespace Project2::Report

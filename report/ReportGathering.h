// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsCompare.h"
#include "backup/SettingsFile.h"
#include "link/BallastSnapshot.h"
#include "record/CsvReader.h"
#include "report/BallastReport.h"

#include <optional>
#include <vector>

// Where a ballast's report comes from: one read of it on the line, a recording of the visit, the
// window's own recorder, and settings files chosen as "before" or "after".
namespace Project2::Report {

// One reading as a recording's row keeps it. The two holding registers that carry access codes
// are left at 0: a report names no code.
Record::Sample sampleOf(const BallastSnapshot &snapshot);
// The ballast's stored settings as the read found them, one per setting of Backup::Settings().
Backup::DeviceValues settingsOf(const BallastSnapshot &snapshot);

// A ballast seen once (a bus report, or a CLI report without a recording): its start and end are
// that one reading.
BallastReport fromSnapshot(const BallastSnapshot &snapshot, const LineSettings &line);

// The pieces of a visit that a report puts together.
struct VisitRecord
{
    int address = 0;
    std::string deviceType;
    std::string firmware;
    LineSettings line;
    std::vector<Record::Sample> samples; // in time order
    std::vector<Record::Event> events;   // in time order
    // The settings as the ballast holds them now (empty entries where unknown).
    Backup::DeviceValues settingsNow;
    const Backup::SettingsFile *before = nullptr; // chosen as "before"; else the visit's writes
    const Backup::SettingsFile *after = nullptr;  // used where settingsNow has no value
};

VisitRecord fromRecording(Record::Csv::Loaded recording);
BallastReport fromVisit(VisitRecord visit);

// Each setting before and after the visit. Before: the file chosen as "before", else the value
// the visit's first write to it replaced, else the value after. After: the ballast's value now,
// else the "after" file, else the visit's last write to it.
std::vector<SettingRow> settingRows(const Backup::DeviceValues &now,
                                    const std::vector<Record::Event> &events,
                                    const Backup::SettingsFile *before,
                                    const Backup::SettingsFile *after);

// The resets and saves the event log holds.
std::vector<VisitAction> visitActions(const std::vector<Record::Event> &events);

} // namespace Project2::Report

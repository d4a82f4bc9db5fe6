// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsCatalog.h"
#include "model/LineCodes.h"
#include "record/Event.h"
#include "record/Sample.h"
#include "record/SampleRing.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a visit report says, gathered without Qt: the engineer's own words, and per ballast its
// identity, its readings at the start and the end of the visit, its settings before and after,
// what was reset and saved, and the recording the chart is drawn from.
namespace Project2::Report {

// The fields the engineer fills once (the tool remembers them) and the remark of this visit.
struct VisitInfo
{
    std::string company;
    std::string engineer;
    std::string site;
    std::string reactor; // the reactor or line the ballasts drive
    std::string remark;
    int lampLifeHours = 0;   // lamps at or past it are highlighted; 0: no limit
    std::int64_t wallMs = 0; // when the report was made (UTC, ms since 1970)
};

struct SettingRow
{
    const Backup::StoredSetting *setting = nullptr;
    std::optional<std::uint16_t> before;
    std::optional<std::uint16_t> after;
    bool changed() const { return before && after && *before != *after; }
};

enum class ActionKind { LampHoursReset, MarksReset, Saved, SaveFailed };

struct VisitAction
{
    std::int64_t wallMs = 0;
    ActionKind kind = ActionKind::Saved;
    std::optional<std::int32_t> wiped; // the lamp hours a lamp-hours reset cleared
};

struct BallastReport
{
    int address = 0;
    std::string name; // the ballast's own name on the site, when the engineer gave one
    std::string deviceType;
    std::string firmware;
    LineSettings line;
    // The first and last good readings of the visit; empty when the ballast never answered.
    std::optional<Record::Sample> start;
    std::optional<Record::Sample> end;
    std::vector<SettingRow> settings; // in the order of Backup::Settings()
    std::vector<VisitAction> actions;
    // The visit's recording for the chart; null when there is none.
    std::shared_ptr<const Record::SampleRing> recording;
    std::vector<Record::Event> events;

    // A value of the last reading; empty when there is none.
    std::optional<std::uint16_t> now(Record::S series) const;
    std::optional<std::uint16_t> atStart(Record::S series) const;
    int changedSettings() const;
};

// The series the report shows beyond those Record::S names.
namespace ReportSeries {
inline constexpr std::size_t LampHours = 9, LampMinutes = 10, BallastHours = 7, BallastMinutes = 8,
                             StartCount = 11, MaxTemperature = 15, MaxTemperatureHours = 16,
                             MaxTemperatureMinutes = 17, MaxVoltage = 18, MaxVoltageHours = 19,
                             MaxVoltageMinutes = 20, LeakageOutHours = 24, LeakageOutMinutes = 25,
                             LeakageInHours = 26, LeakageInMinutes = 27;
}

struct Report
{
    VisitInfo visit;
    std::vector<BallastReport> ballasts;
    bool reactor = false;     // a whole line: the summary page comes first
    bool summaryOnly = false; // … and alone
};

} // namespace Project2::Report

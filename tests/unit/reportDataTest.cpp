// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a setting's "before" and "after" come from, what the event log says was reset and saved,
// and the reactor summary's order, limit and CSV.
#include "report/ReactorSummary.h"
#include "report/ReportGathering.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Project2::Report {
namespace {

using Record::Event;
using Record::EventKind;

// Checks the report's data on events, settings files and ballasts built by hand. settingRows joins
// the ballast's values, the write events and two optional files into a before and after for each
// setting; visitActions turns the event log into resets and saves; summaryRows and summaryCsv
// order the ballasts and write them out. The small builders fill in only what a test looks at, and
// the settings tests find their value through powerIndex.
constexpr std::uint16_t PowerRegister = 40024; // NominalLampPower_Wt

// The files, the ballast's values and the rows all follow the order of Backup::Settings(), so this
// one index serves them all. The name has to be in that table, as the result of the search is
// dereferenced.
std::size_t powerIndex()
{
    return Backup::SettingIndex(*Backup::FindSetting("NominalLampPower_Wt"));
}

// The leading fields stay 0, so these events differ in time not at all and only their place in the
// list says which write was first.
Event write(std::uint16_t reg, std::int32_t from, std::int32_t to)
{
    return Event{0, 0, EventKind::Write, reg, from, to, {}};
}

// Filled to the table's full length, so any setting's index is valid; the others read as 0.
Backup::SettingsFile fileWithPower(std::uint16_t watts)
{
    Backup::SettingsFile file;
    file.values.assign(Backup::Settings().size(), 0);
    file.values[powerIndex()] = watts;
    return file;
}

TEST(ReportSettingRows, BeforeAndAfterComeFromTheFileTheWritesOrTheBallastInThatOrder)
{
    const Backup::SettingsFile before = fileWithPower(400), after = fileWithPower(350);
    Backup::DeviceValues now(Backup::Settings().size());
    now[powerIndex()] = 300;
    // The writes run from 450 by 320 to 310, the ballast has 300 and the files 400 and 350, so
    // each expected number tells which source it was taken from.
    const std::vector<Event> writes{write(PowerRegister, 450, 320), write(PowerRegister, 320, 310)};
    struct Case
    {
        const char *what;
        // Null means that no file was chosen for that side.
        const Backup::SettingsFile *before;
        const Backup::SettingsFile *after;
        bool withNow;
        std::vector<Event> events;
        // nullopt means the value isn't known, which is not the same as 0.
        std::optional<std::uint16_t> expectBefore, expectAfter;
    } cases[] = {
        {"the ballast now, the first write's old value", nullptr, nullptr, true, writes, 450, 300},
        {"a file chosen as before wins over the writes", &before, nullptr, true, writes, 400, 300},
        {"without the ballast, the last write", nullptr, nullptr, false, writes, 450, 310},
        {"without the ballast, the after file wins over the writes", nullptr, &after, false, writes,
         450, 350},
        {"nothing written: unchanged", nullptr, nullptr, true, {}, 300, 300},
        {"nothing known at all", nullptr, nullptr, false, {}, std::nullopt, std::nullopt},
        {"a write to another register is not this one's",
         nullptr,
         nullptr,
         true,
         {write(40025, 1, 2)},
         300,
         300},
    };
    for (const Case &c : cases) {
        // Empty DeviceValues stand for a ballast that wasn't read. Then before still comes from
        // the first write's old value, 450, and after from the last write's new one, 310.
        const auto rows =
            settingRows(c.withNow ? now : Backup::DeviceValues{}, c.events, c.before, c.after);
        // There is a row for each setting even when nothing is known, which makes the index below
        // valid.
        ASSERT_EQ(rows.size(), Backup::Settings().size());
        const SettingRow &row = rows[powerIndex()];
        EXPECT_EQ(row.before, c.expectBefore) << c.what;
        EXPECT_EQ(row.after, c.expectAfter) << c.what;
        // A change needs both sides known: 300 and 300 is none, and neither is a pair of unknowns.
        EXPECT_EQ(row.changed(),
                  c.expectBefore && c.expectAfter && *c.expectBefore != *c.expectAfter)
            << c.what;
    }
}

TEST(ReportVisitActions, ResetsAndSavesFromTheEventLogOnceEach)
{
    // Seven events give four actions: the two lamp time registers make one reset, the two marks
    // registers another, and each save counts by its result, 1 for done and 0 for failed. The
    // plain write gives none.
    const std::vector<Event> events{
        {1, 1, EventKind::Cleared, 30010, 5000, {}, {}}, // lamp hours
        {1, 1, EventKind::Cleared, 30011, 41, {}, {}},   // … and their minutes: the same reset
        {2, 2, EventKind::Cleared, 30020, 71, {}, {}},   // the marks
        {2, 2, EventKind::Cleared, 30023, 290, {}, {}},
        {3, 3, EventKind::Save, 0, {}, 1, {}},
        {4, 4, EventKind::Save, 0, {}, 0, {}},
        {5, 5, EventKind::Write, PowerRegister, 1, 2, {}},
    };
    const auto actions = visitActions(events);
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].kind, ActionKind::LampHoursReset);
    // The wiped amount is taken from the hours register, not from the 41 minutes that came with
    // it.
    EXPECT_EQ(actions[0].wiped, 5000);
    EXPECT_EQ(actions[1].kind, ActionKind::MarksReset);
    EXPECT_EQ(actions[2].kind, ActionKind::Saved);
    EXPECT_EQ(actions[3].kind, ActionKind::SaveFailed);
}

BallastReport ballast(int address, std::uint16_t hours, std::uint16_t minutes,
                      std::uint16_t flags = 0, std::string type = "VEXO-800")
{
    BallastReport b;
    b.address = address;
    b.deviceType = std::move(type);
    Record::Sample s;
    s.values[ReportSeries::LampHours] = hours;
    s.values[ReportSeries::LampMinutes] = minutes;
    s.values[Record::index(Record::S::ErrorsFlags)] = flags;
    s.values[Record::index(Record::S::SystemState)] = 7;
    // Start and end are the same sample, so a row's figures don't depend on which of the two is
    // read.
    b.start = b.end = s;
    return b;
}

TEST(ReportSummary, MostHoursFirstThePastLimitMarkedTheSilentLastAndTheCsvQuoted)
{
    Report report;
    report.visit.lampLifeHours = 9000;
    // With the limit at 9000 hours, 9000:00 is past it and 8999:59 is not. Addresses 1 and 3 tie
    // on their hours, and address 5 has the most although it comes late in the list.
    report.ballasts = {ballast(1, 9000, 0),
                       ballast(2, 8999, 59, 1u << 10),
                       ballast(3, 9000, 0, 0, "VEXO, \"big\""),
                       BallastReport{},
                       ballast(5, 12000, 1),
                       ballast(6, 10, 0, 0, "=HYPERLINK(\"x\")")};
    report.ballasts[3].address = 4; // never answered
    const auto rows = summaryRows(report);
    std::vector<int> order, past;
    for (const SummaryRow &r : rows) {
        order.push_back(r.ballast->address);
        if (r.pastLimit)
            past.push_back(r.ballast->address);
    }
    EXPECT_THAT(order, testing::ElementsAre(5, 1, 3, 2, 6, 4)); // ties by address
    EXPECT_THAT(past, testing::ElementsAre(5, 1, 3));           // at the limit is past it
    // Row 3 is address 2, the one given bit 10 of the error flags.
    EXPECT_THAT(rows[3].flags, testing::ElementsAre("OVERHEAT"));

    const std::string csv = summaryCsv(report);
    // The leading line break ties the match to the row's first column. A field with a comma or
    // quotes is put in quotes and its own quotes are doubled; the address 3 row has both.
    EXPECT_THAT(csv, testing::HasSubstr("\n3,,\"VEXO, \"\"big\"\"\",,Lamp on,9000,0,yes,,\n"));
    EXPECT_THAT(csv, testing::HasSubstr("\n2,,VEXO-800,,Lamp on,8999,59,no,OVERHEAT,\n"));
    // A ballast that never answered keeps its row, with the figures left empty and not written as
    // 0.
    EXPECT_THAT(csv, testing::EndsWith("\n4,,,,no answer,,,,,\n"));
    // A device's text a spreadsheet would run is written as text.
    EXPECT_THAT(csv, testing::HasSubstr("\n6,,\"'=HYPERLINK(\"\"x\"\")\",,Lamp on,10,0,no,,\n"));

    // Compared like any other limit, 0 would mark each ballast that answered, even the one with 10
    // hours.
    report.visit.lampLifeHours = 0; // no limit: nothing is past it
    for (const SummaryRow &r : summaryRows(report))
        EXPECT_FALSE(r.pastLimit);
}

} // namespace
} // namespace Project2::Report

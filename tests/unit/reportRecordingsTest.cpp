// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A visit's recordings read side by side: the same ballasts, lines and refusal, in the order
// given, however many threads read them.
#include "record/CsvFormat.h"
#include "report/RecordingReading.h"
#include "tests/unit/recordTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Project2::Report {
namespace {

using Record::Csv::Refusal;
using Test::ManualClock;
using Test::TempDir;

// A recording of `rows` passes of the ballast at `address`, cut off in its last line if asked.
void writeRecording(const std::string &path, int address, int rows, bool cutOff)
{
    Record::SessionInfo info;
    info.address = address;
    info.baudrate = 9600;
    info.startWallMs = info.startTimeMs = ManualClock::Epoch;
    std::ofstream out(path, std::ios::binary);
    out << Record::Csv::header(info);
    // Row i is stamped i * 100, so the shortest file's 200 rows run from 0 to 19900 and no two
    // share a time.
    for (int i = 0; i < rows; ++i)
        out << Record::Csv::sampleRow(
            Test::sampleAt(i * 100, Record::SampleStatus::Ok, static_cast<std::uint16_t>(address)),
            ManualClock::Epoch);
    // The one event stands after the samples although its time, Epoch + 50, falls between the
    // first two. It adds nothing to the pass count, which the test expects to be exactly `rows`.
    out << Record::Csv::eventRow({ManualClock::Epoch + 50,
                                  ManualClock::Epoch + 50,
                                  Record::EventKind::Write,
                                  40024,
                                  450,
                                  400,
                                  {}},
                                 ManualClock::Epoch);
    if (cutOff)
        out << "2026-12-14T04:0";
}

// One value per known setting, all 0 except the nominal lamp power. The vector gets its full size
// first because SettingIndex is used to write straight into it.
Backup::SettingsFile powerFile(std::uint16_t watts)
{
    Backup::SettingsFile file;
    file.values.assign(Backup::Settings().size(), 0);
    file.values[Backup::SettingIndex(*Backup::FindSetting("NominalLampPower_Wt"))] = watts;
    return file;
}

TEST(ReportRecordings, ReadSideBySideInTheOrderGivenUpToTheFirstRefused)
{
    TempDir dir;
    std::vector<std::string> paths;
    // Each file has its own address and length (r0: address 1, 200 rows; r7: address 8, 1600
    // rows), so a result stored in the wrong place fails the checks.
    for (int k = 0; k < 8; ++k) {
        paths.push_back((dir.path() / ("r" + std::to_string(k) + ".csv")).string());
        writeRecording(paths.back(), k + 1, 200 * (k + 1), k == 2);
    }
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the reading starts. r7 stays valid, to show that nothing after the refused r6 is reported.
    std::ofstream(paths[6]) << "not a recording\n";
    const Backup::SettingsFile before = powerFile(300);
    const std::size_t power = Backup::SettingIndex(*Backup::FindSetting("NominalLampPower_Wt"));
    std::ifstream cut(paths[2]);
    // The cut line has no newline of its own, hence the newlines counted plus one.
    const std::size_t cutLine =
        1 + static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(cut), {}, '\n'));

    // One thread, fewer threads than the eight files, and more threads than files.
    for (const unsigned threads : {1u, 3u, 16u}) {
        const RecordingsRead read = readRecordings(paths, &before, nullptr, {}, threads);
        EXPECT_FALSE(read.stopped);
        ASSERT_EQ(read.files.size(), 7u) << threads << " threads: up to the refused file";
        for (std::size_t k = 0; k < 6; ++k) {
            const RecordingFile &file = read.files[k];
            EXPECT_EQ(file.path, paths[k]);
            ASSERT_EQ(file.refusal, Refusal::None) << file.problem;
            EXPECT_EQ(file.ballast.address, static_cast<int>(k) + 1) << threads << " threads";
            ASSERT_TRUE(file.ballast.recording);
            EXPECT_EQ(file.ballast.recording->size(), 200 * (k + 1));
            EXPECT_EQ(file.ballast.settings[power].before, 300) << "the file chosen as before";
            // A cut-off line does not refuse the file: r2 keeps its 600 whole rows and reports
            // where the bad line is.
            EXPECT_EQ(file.badLine.has_value(), k == 2);
        }
        EXPECT_EQ(read.files[2].badLine->line, cutLine) << "the last line, cut off";
        EXPECT_EQ(read.files[6].refusal, Refusal::NotARecording);
        EXPECT_FALSE(read.files[6].problem.empty());
    }

    // Stopped before it starts: nothing of use, and said so.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(readRecordings(paths, nullptr, nullptr, stop.get_token(), 4).stopped);
}

} // namespace
} // namespace Project2::Report

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/AutosaveWriter.h"
#include "record/CsvReader.h"
#include "tests/unit/recordTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace Project2::Record {
namespace {

namespace fs = std::filesystem;
using Test::ManualClock;
using Test::sampleAt;
using Test::TempDir;

std::vector<fs::path> csvFiles(const fs::path &dir)
{
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(dir))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

SessionInfo sessionAt(std::int64_t ms)
{
    SessionInfo info;
    info.port = "/dev/ttyUSB0";
    info.startWallMs = ManualClock::Epoch + ms;
    info.startTimeMs = ManualClock::Epoch + ms;
    return info;
}

TEST(RecordAutosave, EachSessionGoesToItsOwnFileAsItGoes)
{
    TempDir dir;
    ManualClock time;
    Recorder recorder(64, 64, time.clock());
    AutosaveWriter autosave(dir.path() / "recordings");
    autosave.startAt(recorder);

    recorder.beginSession(sessionAt(0));
    recorder.addEvent(EventKind::Connected, 0, {}, {}, "/dev/ttyUSB0");
    recorder.append(sampleAt(0, SampleStatus::Ok, 1));
    ASSERT_TRUE(autosave.flush(recorder)) << autosave.error();
    const fs::path first = autosave.currentFile();
    ASSERT_FALSE(first.empty());
    // Readable while it is still being written: what was flushed is in it.
    EXPECT_EQ(Csv::readRecordingFile(first.string()).recording.samples.size(), 1u);

    recorder.append(sampleAt(100, SampleStatus::Ok, 2));
    recorder.append(sampleAt(200, SampleStatus::Closed));
    time.ms = 200;
    recorder.addEvent(EventKind::Disconnected);
    recorder.endSession();
    // The second session starts before the next flush: its rows must not land in the first file.
    time.ms = 2000;
    recorder.beginSession(sessionAt(2000));
    recorder.append(sampleAt(2000, SampleStatus::Ok, 3));
    ASSERT_TRUE(autosave.flush(recorder)) << autosave.error();

    const auto files = csvFiles(dir.path() / "recordings");
    ASSERT_EQ(files.size(), 2u);
    const Csv::Loaded one = Csv::readRecordingFile(first.string()).recording;
    ASSERT_EQ(one.samples.size(), 3u);
    EXPECT_EQ(one.samples[1].values[0], 2);
    EXPECT_EQ(one.samples[2].status, SampleStatus::Closed);
    ASSERT_EQ(one.events.size(), 2u);
    EXPECT_EQ(one.events[1].kind, EventKind::Disconnected);
    const Csv::Loaded two = Csv::readRecordingFile(autosave.currentFile().string()).recording;
    ASSERT_EQ(two.samples.size(), 1u);
    EXPECT_EQ(two.samples[0].values[0], 3);
}

TEST(RecordAutosave, AWriteErrorStopsTheAutosaveAndSaysWhy)
{
    TempDir dir;
    const fs::path blocker = dir.path() / "recordings";
    std::ofstream(blocker) << "a file where the directory should be";
    ManualClock time;
    Recorder recorder(8, 8, time.clock());
    AutosaveWriter autosave(blocker);
    recorder.beginSession(sessionAt(0));
    recorder.append(sampleAt(0, SampleStatus::Ok));
    EXPECT_FALSE(autosave.flush(recorder));
    EXPECT_TRUE(autosave.failed());
    EXPECT_NE(autosave.error().find("recordings"), std::string::npos) << autosave.error();
    recorder.append(sampleAt(100, SampleStatus::Ok));
    EXPECT_FALSE(autosave.flush(recorder));
}

TEST(RecordAutosave, OldRecordingsBeyondTheBudgetGoOldestFirst)
{
    TempDir dir;
    const auto make = [&](const char *name, std::size_t bytes, int ageSeconds) {
        const fs::path p = dir.path() / name;
        std::ofstream(p) << std::string(bytes, 'x');
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
        return p;
    };
    make("oldest.csv", 400, 300);
    make("older.csv", 400, 200);
    const fs::path kept = make("old.csv", 400, 100);
    make("notes.txt", 5000, 400); // not a recording: never counted, never removed
    const fs::path current = make("current.csv", 400, 500);
    AutosaveWriter::prune(dir.path(), 900, current);
    EXPECT_FALSE(fs::exists(dir.path() / "oldest.csv"));
    EXPECT_FALSE(fs::exists(dir.path() / "older.csv"));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(current));
    EXPECT_TRUE(fs::exists(dir.path() / "notes.txt"));
}

} // namespace
} // namespace Project2::Record

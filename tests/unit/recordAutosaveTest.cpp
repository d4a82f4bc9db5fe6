// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/AutosaveWorker.h"
#include "record/AutosaveWriter.h"
#include "record/CsvReader.h"
#include "tests/support/WaitUntil.h"
#include "tests/unit/recordTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <set>
#include <sys/resource.h>
#include <thread>

namespace Project2::Record {
namespace {

namespace fs = std::filesystem;
using Test::ManualClock;
using Test::sampleAt;
using Test::TempDir;
using namespace std::chrono_literals;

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
    SessionInfo another = sessionAt(2000);
    another.address = 7;
    another.device = "VEXO 300/x";
    recorder.beginSession(another);
    recorder.append(sampleAt(2000, SampleStatus::Ok, 3));
    ASSERT_TRUE(autosave.flush(recorder)) << autosave.error();
    // The name says which ballast: its address, and its type as far as a name can carry it.
    EXPECT_EQ(autosave.currentFile().filename().string().substr(20), "-a7-tVEXO300x.csv");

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

std::size_t samplesIn(const fs::path &file)
{
    return Csv::readRecordingFile(file.string()).recording.samples.size();
}

// The worker writes on its own; the caller's on and off only take effect at its next turn, and
// finish() leaves nothing behind.
TEST(RecordAutosave, TheWorkerWritesAsTheSessionGoesAndLeavesNothingAtTheEnd)
{
    TempDir dir;
    ManualClock time;
    Recorder recorder(1000, 1000, time.clock());
    AutosaveWorker autosave(recorder, dir.path(), 20ms);
    autosave.resume();
    recorder.beginSession(sessionAt(0));
    for (int i = 0; i < 5; ++i)
        recorder.append(sampleAt(i * 100, SampleStatus::Ok));
    ASSERT_TRUE(Project2::Test::waitUntil([&] {
        const fs::path file = autosave.currentFile();
        return !file.empty() && samplesIn(file) == 5;
    }));
    const fs::path first = autosave.currentFile();

    // Off: what came before is written, the file closed; what comes meanwhile is not written.
    recorder.append(sampleAt(500, SampleStatus::Ok));
    autosave.pause();
    ASSERT_TRUE(Project2::Test::waitUntil([&] { return autosave.currentFile().empty(); }));
    EXPECT_EQ(samplesIn(first), 6u);
    recorder.append(sampleAt(600, SampleStatus::Ok));

    // On again: a file of its own from the next sample on; finish() writes the last rows.
    autosave.resume();
    recorder.append(sampleAt(700, SampleStatus::Ok, 7));
    recorder.append(sampleAt(800, SampleStatus::Ok, 8));
    autosave.finish();
    const auto files = csvFiles(dir.path());
    ASSERT_EQ(files.size(), 2u);
    const fs::path second = files[0] == first ? files[1] : files[0];
    const Csv::Loaded two = Csv::readRecordingFile(second.string()).recording;
    ASSERT_EQ(two.samples.size(), 2u);
    EXPECT_EQ(two.samples[0].values[0], 7);
    EXPECT_EQ(two.samples[1].values[0], 8);
    EXPECT_EQ(two.info.port, "/dev/ttyUSB0") << "the session's header opens the new file";
    autosave.resume(); // after the end: nothing
    EXPECT_TRUE(autosave.currentFile().empty());
}

// A disk that fills up in the middle of a session (here: the process's file size limit, a real
// EFBIG from the kernel) stops the autosave and reports it once; turning it on again works once
// there is room.
TEST(RecordAutosave, ADiskThatFillsUpStopsTheWorkerAndIsReportedOnce)
{
    TempDir dir;
    ManualClock time;
    Recorder recorder(5000, 100, time.clock());
    std::atomic<int> reports{0};
    std::string reported;
    std::mutex reportedLock;
    AutosaveWorker autosave(recorder, dir.path(), 10ms, [&](const AutosaveWriter::Failure &f) {
        std::lock_guard lock(reportedLock);
        reported = f.path + ": " + f.reason;
        ++reports;
    });
    autosave.resume();
    recorder.beginSession(sessionAt(0));
    {
        Project2::Test::FileSizeLimit limit(16 * 1024);
        for (int i = 0; i < 400; ++i)
            recorder.append(sampleAt(i * 100, SampleStatus::Ok));
        ASSERT_TRUE(Project2::Test::waitUntil([&] { return reports > 0; }));
        EXPECT_TRUE(autosave.currentFile().empty());
        // More samples and turns of the worker: no second report.
        recorder.append(sampleAt(40'000, SampleStatus::Ok));
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(reports, 1);
    const auto failure = autosave.failure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, AutosaveWriter::Failure::Step::Write);
    EXPECT_EQ(failure->reason, std::error_code(EFBIG, std::generic_category()).message());
    {
        std::lock_guard lock(reportedLock);
        EXPECT_EQ(reported.rfind(dir.path().string(), 0), 0u) << reported;
    }
    // What reached the disk before the error reads back up to its last whole row.
    const auto files = csvFiles(dir.path());
    ASSERT_EQ(files.size(), 1u);
    const Csv::ReadResult cut = Csv::readRecordingFile(files[0].string());
    EXPECT_EQ(cut.refusal, Csv::Refusal::None);
    EXPECT_GT(cut.recording.samples.size(), 10u);
    EXPECT_LT(cut.recording.samples.size(), 400u);

    autosave.resume();
    recorder.append(sampleAt(40'100, SampleStatus::Ok));
    ASSERT_TRUE(Project2::Test::waitUntil([&] {
        const fs::path file = autosave.currentFile();
        return !file.empty() && samplesIn(file) == 1;
    }));
    EXPECT_FALSE(autosave.failure());
}

// Oldest by the start time in the name, not by the file's time; a user's own recordings, other
// files and the file being written stay.
TEST(RecordAutosave, OnlyTheWritersOwnOldestRecordingsGoBeyondTheBudget)
{
    TempDir dir;
    const auto make = [&](const char *name, std::size_t bytes, int ageSeconds) {
        const fs::path p = dir.path() / name;
        std::ofstream(p) << std::string(bytes, 'x');
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
        return p;
    };
    make("vexo-20261212-080000.csv", 400, 10);
    // A name with the ballast's address and type is the writer's own too.
    make("vexo-20261212-090000-a7-tVEXO300.csv", 400, 10);
    // The ninth file of that second is older than the tenth, whatever their times say.
    const fs::path kept = make("vexo-20261213-080000-10.csv", 400, 400);
    make("vexo-20261213-080000-9.csv", 400, 300);
    make("notes.txt", 5000, 400);
    make("customer-report.csv", 5000, 900);
    make("vexo-old-copy.csv", 5000, 900);
    make("vexo-20261213-0800.csv", 5000, 900);
    make("vexo-20261213-080000-a100-mine.csv", 5000, 900);
    make("vexo-20261213-080000-t1-a100.csv", 5000, 900);
    const fs::path current = make("vexo-20261211-080000.csv", 400, 500);
    AutosaveWriter::prune(dir.path(), 900, current);
    EXPECT_FALSE(fs::exists(dir.path() / "vexo-20261212-080000.csv"));
    EXPECT_FALSE(fs::exists(dir.path() / "vexo-20261212-090000-a7-tVEXO300.csv"));
    EXPECT_FALSE(fs::exists(dir.path() / "vexo-20261213-080000-9.csv"));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(current));
    for (const char *other :
         {"notes.txt", "customer-report.csv", "vexo-old-copy.csv", "vexo-20261213-0800.csv",
          "vexo-20261213-080000-a100-mine.csv", "vexo-20261213-080000-t1-a100.csv"})
        EXPECT_TRUE(fs::exists(dir.path() / other)) << other;
}

// One session of a week, a pass a minute: its files are rotated at the limit, the writer's files
// together never exceed the budget, the newest hours are always on disk, and a user's recording
// in the same directory survives.
TEST(RecordAutosave, AWeekLongSessionRotatesItsFilesAndKeepsToTheBudget)
{
    constexpr std::uintmax_t Budget = 64 * 1024;
    constexpr std::uintmax_t Limit = 8 * 1024;
    TempDir dir;
    const fs::path users = dir.path() / "mains-dip.csv";
    std::ofstream(users) << std::string(100'000, 'u');
    ManualClock time;
    Recorder recorder(128, 128, time.clock());
    AutosaveWriter autosave(dir.path(), Budget, Limit);
    autosave.startAt(recorder);
    recorder.beginSession(sessionAt(0));

    constexpr std::int64_t Minute = 60'000;
    constexpr std::int64_t Week = 7 * 24 * 60;
    std::set<fs::path> seen;
    for (std::int64_t m = 0; m < Week; ++m) {
        time.ms = m * Minute;
        recorder.append(sampleAt(time.ms, SampleStatus::Ok, static_cast<std::uint16_t>(m)));
        if (m % 60 != 59)
            continue;
        ASSERT_TRUE(autosave.flush(recorder)) << autosave.error();
        std::uintmax_t total = 0;
        for (const fs::path &file : csvFiles(dir.path())) {
            if (file == users)
                continue;
            seen.insert(file);
            EXPECT_LE(fs::file_size(file), Limit) << file;
            total += fs::file_size(file);
        }
        ASSERT_LE(total, Budget) << "after hour " << m / 60;
    }
    EXPECT_EQ(fs::file_size(users), 100'000u);
    EXPECT_GT(seen.size(), 20u);

    // The file being written continues the session: same header, its "ms" counting from the
    // session's start, ending with the last pass.
    const Csv::ReadResult last = Csv::readRecordingFile(autosave.currentFile().string());
    ASSERT_EQ(last.refusal, Csv::Refusal::None) << Csv::describe(last);
    ASSERT_FALSE(last.recording.badLine) << Csv::describe(last);
    ASSERT_FALSE(last.recording.samples.empty());
    EXPECT_EQ(last.recording.info.port, "/dev/ttyUSB0");
    EXPECT_EQ(last.recording.samples.back().timeMs, ManualClock::Epoch + (Week - 1) * Minute);
    EXPECT_EQ(last.recording.samples.back().values[0], static_cast<std::uint16_t>(Week - 1));
}

} // namespace
} // namespace Project2::Record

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
    struct FileSizeLimit
    {
        rlimit before{};
        void (*oldHandler)(int) = nullptr;
        explicit FileSizeLimit(rlim_t bytes)
        {
            getrlimit(RLIMIT_FSIZE, &before);
            oldHandler = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead
            rlimit limited = before;
            limited.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &limited);
        }
        ~FileSizeLimit()
        {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, oldHandler);
        }
    };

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
        FileSizeLimit limit(16 * 1024);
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

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A process killed in the middle of a session leaves an autosave that opens up to a few seconds
// before the kill.
#include "record/CsvReader.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/SimProcess.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace Project2::Test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::int64_t wallNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The one recording in `dir`, read; empty when there is none yet.
std::optional<Record::Csv::ReadResult> readTheRecording(const fs::path &dir)
{
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".csv")
            return Record::Csv::readRecordingFile(entry.path().string());
    return std::nullopt;
}

TEST(RecordKill, AKilledSessionLeavesItsAutosaveUpToSecondsBeforeTheKill)
{
    SimProcess sim;
    const fs::path dir = fs::path(sim.directory()) / "recordings";
    std::string program = autosaveChildProgram();
    std::vector<char *> args{program.data(), const_cast<char *>(sim.path().c_str()),
                             const_cast<char *>(dir.c_str()), nullptr};
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, args.data(), environ), 0);

    // Running for a while, with several flushes behind it.
    const bool recorded = waitUntil(
        [&] {
            const auto read = readTheRecording(dir);
            return read && read->recording.samples.size() >= 20;
        },
        20s, 50ms);
    const std::int64_t killedAt = wallNowMs();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(recorded) << "no autosave grew in " << dir;
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto read = readTheRecording(dir);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->refusal, Record::Csv::Refusal::None) << Record::Csv::describe(*read);
    const Record::Csv::Loaded &got = read->recording;
    ASSERT_FALSE(got.samples.empty());
    // A row cut off by the kill may end the file; it is the last line, and nothing before it is
    // lost.
    EXPECT_EQ(got.info.port, sim.path());
    EXPECT_EQ(got.samples.front().status, Record::SampleStatus::Ok);
    EXPECT_GE(got.samples.back().wallMs, killedAt - 3000)
        << "the autosave ends more than 3 s before the kill";
    EXPECT_FALSE(got.events.empty());
    EXPECT_EQ(got.events.front().kind, Record::EventKind::Connected);
}

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Recorder.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace Project2::Record {

// Streams every session to its own recording file in a directory while it goes on: the caller
// calls flush() every few seconds (AutosaveWorker, off the window's thread), which writes the
// samples and events that came since the last call and hands them to the disk, so a crash or a
// power cut loses at most that long. A session's file that reaches the file limit is closed and the
// session goes on in a new one (with its own header), so a session of days stays in files of a
// size a spreadsheet opens. Opening a file first removes the writer's oldest recordings until they
// leave room for a whole new file within the budget; the budget therefore holds however long a
// session goes on. Only the writer's own file names are ever removed: a recording the user saved
// into the same directory is not its to delete.
//
// A write error ends the autosave: flush() returns false from then on, and failure() says why.
// One thread uses a writer; the recorder it reads is locked only while the rows are formatted,
// never while they go to the disk.
class AutosaveWriter
{
public:
    static constexpr std::uintmax_t DefaultBudgetBytes = 512ull * 1024 * 1024;
    // About ten hours of passes at the usual pace.
    static constexpr std::uintmax_t DefaultFileLimitBytes = 64ull * 1024 * 1024;

    // What went wrong, in parts, so that the window can say it in its own language.
    struct Failure
    {
        enum class Step { CreateDirectory, CreateFile, Write };
        Step step = Step::Write;
        std::string path;
        std::string reason; // the system's text for the error
    };

    // A file limit above half the budget is taken as half of it, so the budget always leaves room
    // for at least one finished file beside the one being written.
    explicit AutosaveWriter(std::filesystem::path directory,
                            std::uintmax_t budgetBytes = DefaultBudgetBytes,
                            std::uintmax_t fileLimitBytes = DefaultFileLimitBytes);
    ~AutosaveWriter();
    AutosaveWriter(const AutosaveWriter &) = delete;
    AutosaveWriter &operator=(const AutosaveWriter &) = delete;

    // Starts after what the recorder already holds, so a session already under way is written
    // from its next sample (with its own header).
    void startAt(const Recorder &recorder);
    bool flush(const Recorder &recorder);
    void close();

    bool failed() const { return mFailure.has_value(); }
    const std::optional<Failure> &failure() const { return mFailure; }
    // The failure in one English sentence (empty while there is none).
    std::string error() const;
    // The file being written now (empty between sessions).
    const std::filesystem::path &currentFile() const { return mPath; }

    // Removes the oldest of the writer's own recordings in `directory` (by the start time in their
    // names) until their sizes add up to `budgetBytes` or less; `keep` and every other file are
    // never removed.
    static void prune(const std::filesystem::path &directory, std::uintmax_t budgetBytes,
                      const std::filesystem::path &keep = {});
    // vexo-20261214-040506.csv or vexo-20261214-040506-2.csv: a name this writer gives.
    static bool isOwnFileName(const std::string &name);

private:
    struct Opening;
    bool open(const Opening &opening);
    bool write(const std::string &text);
    bool sync();
    void fail(Failure::Step step, const std::filesystem::path &path, int error);

    const std::filesystem::path mDirectory;
    const std::uintmax_t mBudget;
    const std::uintmax_t mFileLimit;
    std::uintmax_t mFileBytes = 0; // what the current file holds
    std::uint64_t mNextSample = 0;
    std::uint64_t mNextEvent = 0;
    std::FILE *mFile = nullptr;
    std::filesystem::path mPath;
    std::uint64_t mSession = 0; // 1-based index of the session being written; 0 none
    std::uint64_t mLastClosed = 0;
    std::int64_t mStartTimeMs = 0;
    std::optional<Failure> mFailure;
};

} // namespace Project2::Record

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/AutosaveWriter.h"
#include "record/Recorder.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace Project2::Record {

// The autosave on a thread of its own: every `period` it writes what the recorder gained to the
// session's file, flushes it and hands it to the disk (fdatasync), so a slow or stalled disk holds
// up this thread only, never the window's or the exchange thread. The callers' requests (on, off)
// are only noted here and carried out at the worker's next turn; none of them waits for the disk.
//
// A write error ends the autosave: the file is closed, failure() says why, and `onFailure` is
// called once, on the worker's thread (the window passes it on to its own thread).
class AutosaveWorker
{
public:
    using FailureHandler = std::function<void(const AutosaveWriter::Failure &)>;

    AutosaveWorker(const Recorder &recorder, std::filesystem::path directory,
                   std::chrono::milliseconds period, FailureHandler onFailure = {},
                   std::uintmax_t budgetBytes = AutosaveWriter::DefaultBudgetBytes,
                   std::uintmax_t fileLimitBytes = AutosaveWriter::DefaultFileLimitBytes);
    // Writes what is left, as finish() does.
    ~AutosaveWorker();
    AutosaveWorker(const AutosaveWorker &) = delete;
    AutosaveWorker &operator=(const AutosaveWorker &) = delete;

    // On: from the recorder's next sample, with a new file for the session under way. Clears an
    // earlier failure.
    void resume();
    // Off: what came so far is written, then the file is closed.
    void pause();
    // Writes what the recorder holds now and stops the thread; waits for the disk. For the end of
    // the program; resume() and pause() do nothing after it.
    void finish();

    // The file being written (empty while off or between sessions), as of the last turn.
    std::filesystem::path currentFile() const;
    std::optional<AutosaveWriter::Failure> failure() const;

private:
    void run(std::stop_token stop);
    void turn(std::unique_ptr<AutosaveWriter> &writer);

    const Recorder &mRecorder;
    const std::filesystem::path mDirectory;
    const std::chrono::milliseconds mPeriod;
    const std::uintmax_t mBudget;
    const std::uintmax_t mFileLimit;
    const FailureHandler mOnFailure;

    mutable std::mutex mLock;
    std::condition_variable_any mWake;
    // A writer to take over at the next turn (nullptr: off); none while nothing changed.
    std::optional<std::unique_ptr<AutosaveWriter>> mSwitch;
    std::filesystem::path mCurrentFile;
    std::optional<AutosaveWriter::Failure> mFailure;
    bool mFinished = false;
    std::jthread mThread; // last: it starts once everything above is there
};

} // namespace Project2::Record

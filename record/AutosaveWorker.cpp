// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/AutosaveWorker.h"

namespace Project2::Record {

AutosaveWorker::AutosaveWorker(const Recorder &recorder, std::filesystem::path directory,
                               std::chrono::milliseconds period, FailureHandler onFailure,
                               std::uintmax_t budgetBytes, std::uintmax_t fileLimitBytes)
    : mRecorder(recorder)
    , mDirectory(std::move(directory))
    , mPeriod(period)
    , mBudget(budgetBytes)
    , mFileLimit(fileLimitBytes)
    , mOnFailure(std::move(onFailure))
    , mThread([this](std::stop_token stop) { run(stop); })
{}

AutosaveWorker::~AutosaveWorker()
{
    finish();
}

void AutosaveWorker::resume()
{
    // The starting point is taken now, on the caller's thread, so the file begins with the
    // sample after the user's choice, not after the worker's next turn.
    auto writer = std::make_unique<AutosaveWriter>(mDirectory, mBudget, mFileLimit);
    writer->startAt(mRecorder);
    std::lock_guard lock(mLock);
    if (mFinished)
        return;
    mSwitch = std::move(writer);
    mFailure.reset();
    mWake.notify_one();
}

void AutosaveWorker::pause()
{
    std::lock_guard lock(mLock);
    if (mFinished)
        return;
    mSwitch = std::unique_ptr<AutosaveWriter>();
    mWake.notify_one();
}

void AutosaveWorker::finish()
{
    {
        std::lock_guard lock(mLock);
        mFinished = true;
    }
    mThread.request_stop(); // wakes the wait; the last turn writes what is left
    if (mThread.joinable())
        mThread.join();
}

std::filesystem::path AutosaveWorker::currentFile() const
{
    std::lock_guard lock(mLock);
    return mCurrentFile;
}

std::optional<AutosaveWriter::Failure> AutosaveWorker::failure() const
{
    std::lock_guard lock(mLock);
    return mFailure;
}

void AutosaveWorker::run(std::stop_token stop)
{
    std::unique_ptr<AutosaveWriter> writer;
    while (true) {
        std::unique_ptr<AutosaveWriter> replaced;
        {
            std::unique_lock lock(mLock);
            mWake.wait_for(lock, stop, mPeriod, [&] { return mSwitch.has_value(); });
            if (mSwitch) {
                replaced = std::move(writer);
                writer = std::move(*mSwitch);
                mSwitch.reset();
            }
        }
        // Turned off or over to a new file: the old one gets what came until now, then closes.
        if (replaced && !replaced->failed())
            replaced->flush(mRecorder);
        replaced.reset();
        turn(writer);
        if (stop.stop_requested())
            break;
    }
    writer.reset();
    std::lock_guard lock(mLock);
    mCurrentFile.clear();
}

void AutosaveWorker::turn(std::unique_ptr<AutosaveWriter> &writer)
{
    std::optional<AutosaveWriter::Failure> failed;
    if (writer && !writer->flush(mRecorder)) {
        failed = writer->failure();
        writer.reset();
    }
    {
        std::lock_guard lock(mLock);
        mCurrentFile = writer ? writer->currentFile() : std::filesystem::path();
        // A failure of a writer the user has already replaced or turned off is news to no one.
        if (!failed || mSwitch)
            return;
        mFailure = failed;
    }
    if (mOnFailure)
        mOnFailure(*failed);
}

} // namespace Project2::Record

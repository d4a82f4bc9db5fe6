// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/trends/RecordingLoader.h"

#include "record/Replay.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Project2::Trends {

// Parses one recording and builds its replay recorder on a worker thread that the constructor
// starts. While it runs, read() publishes its progress in mBytesRead and polls the stop token; at
// the end it stores the result under mLock and only then queues finished(), after which
// takeResult() moves it out. cancel() and the destructor both ask for a stop, but only the
// destructor waits.
RecordingLoader::RecordingLoader(const QString &path, QObject *parent)
    : QObject(parent)
    , mPath(path)
    , mSize(static_cast<std::uint64_t>(std::max<qint64>(QFileInfo(path).size(), 0)))
    , mThread([this](std::stop_token stop) { read(stop); })
{}

RecordingLoader::~RecordingLoader()
{
    mThread.request_stop();
    if (mThread.joinable())
        mThread.join();
}

int RecordingLoader::permille() const
{
    if (mSize == 0)
        return 0;
    // 3,000,000 bytes of 8,000,000 give 375. The cap holds the value at 1000 if the file has grown
    // since its size was taken.
    return static_cast<int>(std::min<std::uint64_t>(mBytesRead.load() * 1000 / mSize, 1000));
}

void RecordingLoader::cancel()
{
    mCancelled = true;
    mThread.request_stop();
}

RecordingLoader::Result RecordingLoader::takeResult()
{
    std::lock_guard lock(mLock);
    return std::move(mResult);
}

void RecordingLoader::read(std::stop_token stop)
{
    Record::Csv::ReadResult read = Record::Csv::readRecordingFile(
        QFile::encodeName(mPath).toStdString(), [&](std::uint64_t bytes) {
            mBytesRead = bytes;
            return !stop.stop_requested();
        });
    Result result;
    result.refusal = read.refusal;
    result.detail = std::move(read.detail);
    result.badLine = read.recording.badLine;
    // A stop that comes after the last progress call still counts, and spares building the
    // recorder.
    result.cancelled = read.cancelled || stop.stop_requested();
    if (result.refusal == Record::Csv::Refusal::None && !result.cancelled)
        result.recorder = Record::replayRecorder(std::move(read.recording));
    mBytesRead = mSize;
    {
        std::lock_guard lock(mLock);
        mResult = std::move(result);
    }
    // Queued: it reaches the loader on the window's thread, or nowhere once the loader is gone.
    QMetaObject::invokeMethod(this, &RecordingLoader::finished, Qt::QueuedConnection);
}

} // namespace Project2::Trends

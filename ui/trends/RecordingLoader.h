// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/CsvReader.h"
#include "record/Recorder.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace Project2::Trends {

// Reads a recording file on a thread of its own and fills a replay recorder from it, so an
// 8-hour file never holds up the window. finished() comes on the window's thread once the
// result is there (also after cancel(), with the rows read so far marked as cancelled).
class RecordingLoader : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        Record::Csv::Refusal refusal = Record::Csv::Refusal::None;
        std::string detail;
        std::unique_ptr<Record::Recorder> recorder; // none when refused or cancelled
        std::optional<Record::Csv::BadLine> badLine;
        bool cancelled = false;
    };

    explicit RecordingLoader(const QString &path, QObject *parent = nullptr);
    // Stops the reading and waits for its thread.
    ~RecordingLoader() override;

    const QString &path() const { return mPath; }
    // The share read so far, 0…1000.
    int permille() const;
    void cancel();
    bool cancelled() const { return mCancelled.load(); }
    // Once, after finished().
    Result takeResult();

signals:
    void finished();

private:
    void read(std::stop_token stop);

    const QString mPath;
    std::uint64_t mSize = 0;
    std::atomic<std::uint64_t> mBytesRead{0};
    std::atomic<bool> mCancelled{false};
    std::mutex mLock;
    Result mResult;
    std::jthread mThread; // last: it starts once everything above is there
};

} // namespace Project2::Trends

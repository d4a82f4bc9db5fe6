// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/RecordingReading.h"

#include "report/ReportGathering.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

namespace Project2::Report {

namespace {

// What the workers share: the next file to take, and the first file refused so far. The files are
// taken in order, so every file before a refused one has been taken by the time it is refused,
// and only those after it may stop early: the result is the one a single thread gives.
class Reading
{
public:
    Reading(const std::vector<std::string> &paths, const Backup::SettingsFile *before,
            const Backup::SettingsFile *after, std::stop_token stop)
        : mPaths(paths)
        , mBefore(before)
        , mAfter(after)
        , mStop(std::move(stop))
        , mFiles(paths.size())
    {
        for (std::size_t i = 0; i < paths.size(); ++i)
            mFiles[i].path = paths[i];
    }

    void work()
    {
        for (std::size_t i; (i = mNext++) < mPaths.size() && !unwanted(i);)
            readOne(i);
    }

    RecordingsRead result()
    {
        RecordingsRead read;
        read.files = std::move(mFiles);
        const std::size_t refused = mFirstRefused;
        if (refused < read.files.size())
            read.files.resize(refused + 1);
        read.stopped = mStop.stop_requested();
        return read;
    }

private:
    // A file after one already refused is of no use, and nothing is once the caller stops.
    bool unwanted(std::size_t i) const { return mFirstRefused < i || mStop.stop_requested(); }

    void readOne(std::size_t i)
    {
        RecordingFile &file = mFiles[i];
        Record::Csv::ReadResult read =
            Record::Csv::readRecordingFile(file.path, [&](std::uint64_t) { return !unwanted(i); });
        if (read.cancelled)
            return;
        file.refusal = read.refusal;
        if (read.refusal != Record::Csv::Refusal::None) {
            file.problem = Record::Csv::describe(read);
            std::size_t first = mFirstRefused;
            while (i < first && !mFirstRefused.compare_exchange_weak(first, i)) {
            }
            return;
        }
        file.badLine = std::move(read.recording.badLine);
        VisitRecord visit = fromRecording(std::move(read.recording));
        visit.before = mBefore;
        visit.after = mAfter;
        file.ballast = fromVisit(std::move(visit));
    }

    const std::vector<std::string> &mPaths;
    const Backup::SettingsFile *const mBefore;
    const Backup::SettingsFile *const mAfter;
    const std::stop_token mStop;
    std::vector<RecordingFile> mFiles; // each written by the one worker that took its file
    std::atomic<std::size_t> mNext{0};
    std::atomic<std::size_t> mFirstRefused{std::numeric_limits<std::size_t>::max()};
};

} // namespace

RecordingsRead readRecordings(const std::vector<std::string> &paths,
                              const Backup::SettingsFile *before, const Backup::SettingsFile *after,
                              std::stop_token stop, unsigned threads)
{
    Reading reading(paths, before, after, std::move(stop));
    if (threads == 0)
        threads = std::thread::hardware_concurrency();
    const std::size_t count =
        std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(paths.size(), 1));
    {
        std::vector<std::jthread> workers;
        for (std::size_t t = 1; t < count; ++t)
            workers.emplace_back([&reading] { reading.work(); });
        reading.work();
    }
    return reading.result();
}

} // namespace Project2::Report

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/AutosaveWriter.h"

#include "record/CsvFormat.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Project2::Record {

namespace fs = std::filesystem;

namespace {

// vexo-20261214-040506.csv, from the session's start (UTC), unique within the directory.
fs::path fileNameFor(const fs::path &directory, std::int64_t startWallMs)
{
    std::string stamp = Csv::isoUtc(startWallMs); // 2026-12-14T04:05:06.123Z
    // The offsets step over the separators of the ISO text. Milliseconds are left out, so two
    // sessions started within one second get the same base name.
    std::string name = "vexo-" + stamp.substr(0, 4) + stamp.substr(5, 2) + stamp.substr(8, 2) +
                       "-" + stamp.substr(11, 2) + stamp.substr(14, 2) + stamp.substr(17, 2);
    fs::path path = directory / (name + ".csv");
    // The first clash gets "-2", the next "-3", until a name is free.
    for (int n = 2; fs::exists(path); ++n)
        path = directory / (name + "-" + std::to_string(n) + ".csv");
    return path;
}

// What one flush writes: samples and events of one session merged in time order.
struct Row
{
    std::int64_t timeMs;
    bool isEvent;
    // A position in log.events or in the ring, as isEvent says, not a sequence number. It holds
    // only inside the read() call that built the row.
    std::size_t index;
};

} // namespace

AutosaveWriter::AutosaveWriter(fs::path directory, std::uintmax_t budgetBytes)
    : mDirectory(std::move(directory))
    , mBudget(budgetBytes)
{}

AutosaveWriter::~AutosaveWriter()
{
    close();
}

void AutosaveWriter::startAt(const Recorder &recorder)
{
    recorder.read([&](const SampleRing &ring, const Recorder::EventLog &log, const auto &) {
        // The totals equal the sequence number the next sample or event will get, so nothing
        // already held is written.
        mNextSample = ring.totalAppended();
        mNextEvent = log.totalAdded();
    });
}

bool AutosaveWriter::flush(const Recorder &recorder)
{
    if (failed())
        return false;
    struct Opening
    {
        SessionInfo info;
        std::uint64_t session;
    };
    // A piece without an Opening continues the file already open; only the first piece can be one.
    std::vector<std::pair<std::string, std::optional<Opening>>> pieces; // text per file
    bool sessionEnded = false;

    recorder.read([&](const SampleRing &ring, const Recorder::EventLog &log,
                      const std::vector<Recorder::Session> &sessions) {
        // Whatever the ring or the log dropped before we came is lost to the file; go on from
        // what is still there.
        mNextSample = std::max(mNextSample, ring.firstSequence());
        mNextEvent = std::max(mNextEvent, log.firstSequence);
        // Returns the 1-based number of the last session that began at or before the sample, or 0
        // when none did. With sessions starting at samples 0 and 100, sample 99 gives 1 and sample
        // 100 gives 2.
        const auto sessionOfSample = [&](std::uint64_t seq) {
            std::uint64_t found = 0;
            for (std::size_t k = 0; k < sessions.size(); ++k)
                if (sessions[k].firstSample <= seq)
                    found = k + 1;
            return found;
        };
        // Events are counted separately from samples, so they need their own lookup against
        // firstEvent.
        const auto sessionOfEvent = [&](std::uint64_t seq) {
            std::uint64_t found = 0;
            for (std::size_t k = 0; k < sessions.size(); ++k)
                if (sessions[k].firstEvent <= seq)
                    found = k + 1;
            return found;
        };

        std::vector<Row> rows;
        for (std::uint64_t seq = mNextSample; seq < ring.totalAppended(); ++seq) {
            // With firstSequence 50, sequence 57 is position 7. The max() above keeps this
            // unsigned subtraction from wrapping.
            const std::size_t i = static_cast<std::size_t>(seq - ring.firstSequence());
            rows.push_back({ring.timeMs(i), false, i});
        }
        for (std::uint64_t seq = mNextEvent; seq < log.totalAdded(); ++seq) {
            const std::size_t i = static_cast<std::size_t>(seq - log.firstSequence);
            rows.push_back({log.events[i].timeMs, true, i});
        }
        // At equal times an event goes before a sample; otherwise the stable sort keeps the order
        // of arrival.
        std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
            return a.timeMs < b.timeMs || (a.timeMs == b.timeMs && a.isEvent && !b.isEvent);
        });

        // Local copies, because mSession and mStartTimeMs change only when open() runs, after the
        // rows are formatted.
        std::uint64_t current = mSession;
        std::int64_t start = mStartTimeMs;
        for (const Row &row : rows) {
            const std::uint64_t seq =
                row.isEvent ? log.firstSequence + row.index : ring.firstSequence() + row.index;
            const std::uint64_t session = row.isEvent ? sessionOfEvent(seq) : sessionOfSample(seq);
            // Before any connection there is nothing to file it under; a session whose file was
            // closed stays closed (a late event of it is not worth a file of its own).
            if (session == 0 || session <= mLastClosed)
                continue;
            if (session != current) {
                const SessionInfo &info = sessions[session - 1].info;
                // The info is copied, since `sessions` may not be used once read() has returned.
                pieces.push_back({std::string(), Opening{info, session}});
                current = session;
                start = info.startTimeMs;
            } else if (pieces.empty()) {
                pieces.push_back({std::string(), std::nullopt});
            }
            std::string &out = pieces.back().first;
            out += row.isEvent ? Csv::eventRow(log.events[row.index], start)
                               : Csv::sampleRow(ring.sample(row.index), start);
        }
        // The positions move on before anything reaches the disk. Rows are not retried: a failed
        // write ends this writer for good.
        mNextSample = ring.totalAppended();
        mNextEvent = log.totalAdded();
        // True only when the newest session has ended and is also the one these rows, or the open
        // file, belong to.
        sessionEnded = !sessions.empty() && sessions.back().ended && current == sessions.size();
    });

    for (auto &[piece, opening] : pieces) {
        // open() also writes the header, so it has to come before the piece's rows.
        if (opening && !open(opening->info, opening->session))
            return false;
        if (mFile && !write(piece))
            return false;
    }
    if (mFile) {
        // fflush() hands the stdio buffer to the system, and only then can fdatasync() bring it to
        // the disk. In the other order the newest rows would stay in memory.
        if (std::fflush(mFile) != 0) {
            fail(Failure::Step::Write, mPath, errno);
            return false;
        }
        if (::fdatasync(::fileno(mFile)) != 0) {
            fail(Failure::Step::Write, mPath, errno);
            return false;
        }
    }
    if (sessionEnded) {
        // Must come before close(), which sets mSession back to 0.
        mLastClosed = mSession;
        close();
    }
    return true;
}

bool AutosaveWriter::open(const SessionInfo &info, std::uint64_t session)
{
    close();
    std::error_code ec;
    fs::create_directories(mDirectory, ec);
    if (ec) {
        fail(Failure::Step::CreateDirectory, mDirectory, ec.value());
        return false;
    }
    // Done before the new file exists, so it can't be picked for removal. The budget covers the
    // older recordings; the new file grows on top of it.
    prune(mDirectory, mBudget);
    mPath = fileNameFor(mDirectory, info.startWallMs);
    // "x" makes fopen() fail if the file exists, so a name taken since fileNameFor() looked is not
    // overwritten.
    mFile = std::fopen(mPath.c_str(), "wbx");
    if (!mFile) {
        fail(Failure::Step::CreateFile, mPath, errno);
        return false;
    }
    // Set only once the file is open; if the header can't be written, fail() resets it through
    // close().
    mSession = session;
    mStartTimeMs = info.startTimeMs;
    return write(Csv::header(info));
}

bool AutosaveWriter::write(const std::string &text)
{
    // stdio buffers the text, so a full disk may show up only at the fflush() in flush().
    if (std::fwrite(text.data(), 1, text.size(), mFile) != text.size()) {
        fail(Failure::Step::Write, mPath, errno);
        return false;
    }
    return true;
}

void AutosaveWriter::fail(Failure::Step step, const fs::path &path, int error)
{
    // error_code's message is strerror_r's: safe on the worker thread.
    mFailure =
        Failure{step, path.string(), std::error_code(error, std::generic_category()).message()};
    // Comes last because `path` may refer to mPath, which close() clears.
    close();
}

std::string AutosaveWriter::error() const
{
    if (!mFailure)
        return {};
    const char *what = mFailure->step == Failure::Step::Write ? "cannot write " : "cannot create ";
    return what + mFailure->path + ": " + mFailure->reason;
}

void AutosaveWriter::close()
{
    if (mFile) {
        std::fclose(mFile);
        mFile = nullptr;
    }
    // mLastClosed stays as it is. After a close() in the middle of a session, the next flush()
    // with new rows opens another file for that session.
    mPath.clear();
    mSession = 0;
}

void AutosaveWriter::prune(const fs::path &directory, std::uintmax_t budgetBytes,
                           const fs::path &keep)
{
    struct Entry
    {
        fs::path path;
        fs::file_time_type time;
        std::uintmax_t size;
    };
    std::vector<Entry> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    // If the directory can't be opened, the iterator starts at its end and nothing is removed.
    for (const auto &entry : fs::directory_iterator(directory, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".csv")
            continue;
        const auto size = entry.file_size(ec);
        if (ec)
            continue;
        files.push_back({entry.path(), entry.last_write_time(ec), size});
        total += size;
    }
    std::sort(files.begin(), files.end(),
              [](const Entry &a, const Entry &b) { return a.time < b.time; });
    // Oldest first: with sizes 300, 200 and 100 and a budget of 350, removing the first leaves 300
    // and the loop stops.
    for (const Entry &file : files) {
        if (total <= budgetBytes)
            break;
        if (!keep.empty() && file.path == keep)
            continue;
        // A file that could not be removed still counts in the total, so the next oldest is tried.
        if (fs::remove(file.path, ec))
            total -= file.size;
    }
}

} // namespace Project2::Record

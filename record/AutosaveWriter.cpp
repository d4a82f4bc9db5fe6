// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/AutosaveWriter.h"

#include "model/IsoTime.h"
#include "record/CsvFormat.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Project2::Record {

namespace fs = std::filesystem;

namespace {

// The parts of one of the writer's own names: vexo-YYYYMMDD-HHMMSS[-aADDRESS][-tTYPE][-N].csv.
// Names from before the address and type were kept have neither.
struct OwnName
{
    std::string stamp;         // YYYYMMDD-HHMMSS
    unsigned long counter = 1; // the N of a second file begun in the same second
};

bool allDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool allLettersOrDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

constexpr std::size_t MaxTypeChars = 16;

std::optional<OwnName> parseOwnName(std::string_view name)
{
    if (name.size() < 24 || name.substr(0, 5) != "vexo-" || name.substr(name.size() - 4) != ".csv")
        return std::nullopt;
    const std::string_view body = name.substr(5, name.size() - 9);
    if (!allDigits(body.substr(0, 8)) || body[8] != '-' || !allDigits(body.substr(9, 6)))
        return std::nullopt;
    OwnName own{std::string(body.substr(0, 15))};
    std::string_view rest = body.substr(15);
    // What may follow the time, each at most once and in this order.
    enum Part { Address, Type, Counter, Done };
    Part next = Address;
    while (!rest.empty()) {
        if (rest[0] != '-')
            return std::nullopt;
        rest.remove_prefix(1);
        const std::string_view part = rest.substr(0, rest.find('-'));
        rest.remove_prefix(part.size());
        if (next <= Address && part.size() >= 2 && part.size() <= 4 && part[0] == 'a' &&
            allDigits(part.substr(1))) {
            next = Type;
        } else if (next <= Type && part.size() >= 2 && part.size() <= MaxTypeChars + 1 &&
                   part[0] == 't' && allLettersOrDigits(part.substr(1))) {
            next = Counter;
        } else if (next <= Counter && part.size() <= 9 && allDigits(part)) {
            own.counter = std::stoul(std::string(part));
            next = Done;
        } else {
            return std::nullopt;
        }
    }
    return own;
}

// The type as a name may carry it: letters and digits only, the rest left out.
std::string typeForName(const std::string &device)
{
    std::string kept;
    for (const char c : device)
        if (kept.size() < MaxTypeChars && allLettersOrDigits(std::string_view(&c, 1)))
            kept += c;
    return kept;
}

// vexo-20261214-040506-a100-tVEXO300.csv, from the session's start (UTC) and the ballast (its
// type once read), unique within the directory.
fs::path fileNameFor(const fs::path &directory, std::int64_t startWallMs, const SessionInfo &info)
{
    std::string stamp = isoUtc(startWallMs); // 2026-12-14T04:05:06.123Z
    std::string name = "vexo-" + stamp.substr(0, 4) + stamp.substr(5, 2) + stamp.substr(8, 2) +
                       "-" + stamp.substr(11, 2) + stamp.substr(14, 2) + stamp.substr(17, 2);
    if (info.address >= 1 && info.address <= 999)
        name += "-a" + std::to_string(info.address);
    if (const std::string type = typeForName(info.device); !type.empty())
        name += "-t" + type;
    fs::path path = directory / (name + ".csv");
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

// The name's start time and its counter, in the order the files were begun.
std::pair<std::string, unsigned long> ageKey(const std::string &name)
{
    const auto own = parseOwnName(name);
    return own ? std::make_pair(own->stamp, own->counter) : std::make_pair(std::string(), 0ul);
}

} // namespace

// A file to begin before the next piece: the session's first, or the next one of a session that
// reached the file limit.
struct AutosaveWriter::Opening
{
    std::string header;
    std::int64_t wallMs; // names the file
    std::uint64_t session;
    std::int64_t startTimeMs;
    SessionInfo info; // the ballast, for the name
};

AutosaveWriter::AutosaveWriter(fs::path directory, std::uintmax_t budgetBytes,
                               std::uintmax_t fileLimitBytes)
    : mDirectory(std::move(directory))
    , mBudget(budgetBytes)
    , mFileLimit(std::min(fileLimitBytes, budgetBytes / 2))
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
    std::vector<std::pair<std::string, std::optional<Opening>>> pieces; // text per file
    bool sessionEnded = false;

    recorder.read([&](const SampleRing &ring, const Recorder::EventLog &log,
                      const std::vector<Recorder::Session> &sessions) {
        // Whatever the ring or the log dropped before we came is lost to the file; go on from
        // what is still there.
        mNextSample = std::max(mNextSample, ring.firstSequence());
        mNextEvent = std::max(mNextEvent, log.firstSequence);
        const auto sessionOfSample = [&](std::uint64_t seq) {
            std::uint64_t found = 0;
            for (std::size_t k = 0; k < sessions.size(); ++k)
                if (sessions[k].firstSample <= seq)
                    found = k + 1;
            return found;
        };
        const auto sessionOfEvent = [&](std::uint64_t seq) {
            std::uint64_t found = 0;
            for (std::size_t k = 0; k < sessions.size(); ++k)
                if (sessions[k].firstEvent <= seq)
                    found = k + 1;
            return found;
        };

        std::vector<Row> rows;
        for (std::uint64_t seq = mNextSample; seq < ring.totalAppended(); ++seq) {
            const std::size_t i = static_cast<std::size_t>(seq - ring.firstSequence());
            rows.push_back({ring.timeMs(i), false, i});
        }
        for (std::uint64_t seq = mNextEvent; seq < log.totalAdded(); ++seq) {
            const std::size_t i = static_cast<std::size_t>(seq - log.firstSequence);
            rows.push_back({log.events[i].timeMs, true, i});
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
            return a.timeMs < b.timeMs || (a.timeMs == b.timeMs && a.isEvent && !b.isEvent);
        });

        std::uint64_t current = mSession;
        std::int64_t start = mStartTimeMs;
        std::uintmax_t fileBytes = mFileBytes; // what the file will hold, this flush included
        bool fileHasRows = mFile != nullptr;   // a file is never left with its header alone
        for (const Row &row : rows) {
            const std::uint64_t seq =
                row.isEvent ? log.firstSequence + row.index : ring.firstSequence() + row.index;
            const std::uint64_t session = row.isEvent ? sessionOfEvent(seq) : sessionOfSample(seq);
            // Before any connection there is nothing to file it under; a session whose file was
            // closed stays closed (a late event of it is not worth a file of its own).
            if (session == 0 || session <= mLastClosed)
                continue;
            std::string text = row.isEvent ? Csv::eventRow(log.events[row.index], start)
                                           : Csv::sampleRow(ring.sample(row.index), start);
            const bool full =
                session == current && fileHasRows && fileBytes + text.size() > mFileLimit;
            if (session != current || full) {
                // A continuation keeps the session's header and start, so its "ms" go on counting
                // from the session's beginning.
                const SessionInfo &info = sessions[session - 1].info;
                const std::int64_t wallMs = session != current ? info.startWallMs
                                            : row.isEvent      ? log.events[row.index].wallMs
                                                               : ring.wallMs(row.index);
                if (session != current) {
                    start = info.startTimeMs;
                    text = row.isEvent ? Csv::eventRow(log.events[row.index], start)
                                       : Csv::sampleRow(ring.sample(row.index), start);
                }
                Opening opening{Csv::header(info), wallMs, session, start, info};
                fileBytes = opening.header.size();
                pieces.push_back({std::string(), std::move(opening)});
                current = session;
            } else if (pieces.empty()) {
                pieces.push_back({std::string(), std::nullopt});
            }
            pieces.back().first += text;
            fileBytes += text.size();
            fileHasRows = true;
        }
        mNextSample = ring.totalAppended();
        mNextEvent = log.totalAdded();
        sessionEnded = !sessions.empty() && sessions.back().ended && current == sessions.size();
    });

    for (auto &[piece, opening] : pieces) {
        if (opening && !open(*opening))
            return false;
        if (mFile && !write(piece))
            return false;
    }
    if (!sync())
        return false;
    if (sessionEnded) {
        mLastClosed = mSession;
        close();
    }
    return true;
}

bool AutosaveWriter::sync()
{
    if (!mFile)
        return true;
    if (std::fflush(mFile) != 0 || ::fdatasync(::fileno(mFile)) != 0) {
        fail(Failure::Step::Write, mPath, errno);
        return false;
    }
    return true;
}

bool AutosaveWriter::open(const Opening &opening)
{
    // The file it replaces is on the disk before the next one begins.
    if (!sync())
        return false;
    close();
    std::error_code ec;
    fs::create_directories(mDirectory, ec);
    if (ec) {
        fail(Failure::Step::CreateDirectory, mDirectory, ec.value());
        return false;
    }
    // Room for the whole new file, so the budget holds until the next one opens.
    prune(mDirectory, mBudget - mFileLimit);
    mPath = fileNameFor(mDirectory, opening.wallMs, opening.info);
    mFile = std::fopen(mPath.c_str(), "wbx");
    if (!mFile) {
        fail(Failure::Step::CreateFile, mPath, errno);
        return false;
    }
    mSession = opening.session;
    mStartTimeMs = opening.startTimeMs;
    mFileBytes = 0;
    return write(opening.header);
}

bool AutosaveWriter::write(const std::string &text)
{
    if (std::fwrite(text.data(), 1, text.size(), mFile) != text.size()) {
        fail(Failure::Step::Write, mPath, errno);
        return false;
    }
    mFileBytes += text.size();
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
    mPath.clear();
    mSession = 0;
    mFileBytes = 0;
}

bool AutosaveWriter::isOwnFileName(const std::string &name)
{
    return parseOwnName(name).has_value();
}

void AutosaveWriter::prune(const fs::path &directory, std::uintmax_t budgetBytes,
                           const fs::path &keep)
{
    struct Entry
    {
        fs::path path;
        std::pair<std::string, unsigned long> age;
        std::uintmax_t size;
    };
    std::vector<Entry> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (!isOwnFileName(name) || !entry.is_regular_file(ec))
            continue;
        const auto size = entry.file_size(ec);
        if (ec)
            continue;
        files.push_back({entry.path(), ageKey(name), size});
        total += size;
    }
    // By the names, not the modification times: those of a session's files written within one
    // clock tick are equal, and a copy or a touch changes them.
    std::sort(files.begin(), files.end(),
              [](const Entry &a, const Entry &b) { return a.age < b.age; });
    for (const Entry &file : files) {
        if (total <= budgetBytes)
            break;
        if (!keep.empty() && file.path == keep)
            continue;
        if (fs::remove(file.path, ec))
            total -= file.size;
    }
}

} // namespace Project2::Record

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/report/FromFiles.h"

#include "bench/report/SyntheticVisit.h"
#include "bench/support/Stats.h"
#include "bench/support/Table.h"
#include "report/RecordingReading.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

namespace Project2::Bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Single quotes make the shell take spaces and dollar signs in a path literally, so one path stays
// one argument.
std::string shellWord(const std::string &word)
{
    return "'" + word + "'";
}

// Each file is written by one of as many threads as the machine has: 9 million rows take a while.
bool writeFiles(const std::vector<std::string> &paths, double hours)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    // hardware_concurrency may return 0, hence the floor of one thread, and there are never more
    // threads than files: 32 files on 8 cores get 8 threads, 2 files get 2.
    const unsigned threads =
        std::max(1u, std::min(std::thread::hardware_concurrency(), unsigned(paths.size())));
    std::vector<std::jthread> writers;
    for (unsigned t = 0; t < threads; ++t)
        writers.emplace_back([&] {
            // The atomic counter hands each index to one thread only, and a thread ends once its
            // index reaches the number of paths. Index i becomes address i + 1, matching the
            // number in the file name that fromFilesRows builds.
            for (std::size_t i; (i = next++) < paths.size();)
                if (!writeVisitFile(syntheticVisit(static_cast<int>(i) + 1, hours), paths[i]))
                    failed = true;
        });
    // Destroying the jthreads joins them. This has to come before the flag is read, or files could
    // still be in the writing when the result is returned.
    writers.clear();
    return !failed;
}

// As vexo-report gathers a visit's recordings: each file to its ballast's report.
bool readFiles(const std::vector<std::string> &paths, std::size_t rows)
{
    const Report::RecordingsRead read = Report::readRecordings(paths, nullptr, nullptr);
    // A file counts as read only when it was not refused, has no bad line and gave exactly the
    // expected number of rows. Otherwise a reading that stopped early would be timed as a fast
    // one.
    for (const Report::RecordingFile &file : read.files)
        if (file.refusal != Record::Csv::Refusal::None || file.badLine || !file.ballast.recording ||
            file.ballast.recording->size() != rows) {
            std::cerr << "vexo-bench-report: " << file.path << ": not read whole: " << file.problem
                      << "\n";
            return false;
        }
    return read.files.size() == paths.size();
}

bool runs(const std::string &command)
{
    // Zero means the shell and its command succeeded. In a pipeline the shell reports its last
    // command, so for the cat into wc it is the status of wc.
    const int status = std::system(command.c_str());
    // The message keeps the first 200 characters, since a command naming every recording is long.
    if (status != 0)
        std::cerr << "vexo-bench-report: " << command.substr(0, 200) << "... exited with " << status
                  << "\n";
    return status == 0;
}

} // namespace

// The files are written and brought into the page cache before any timing starts. Each round then
// adds one time to every list, and the table rows are printed only after all rounds have
// succeeded, so a failure prints no rows.
bool fromFilesRows(const FromFilesOptions &o)
{
    fs::path dir = o.directory;
    const bool temporary = dir.empty();
    if (temporary) {
        std::string pattern = (fs::temp_directory_path() / "vexo-bench-report-XXXXXX").string();
        // mkdtemp writes the name it chose over the X characters, so the pattern holds the real
        // directory afterwards.
        if (!::mkdtemp(pattern.data())) {
            std::cerr << "vexo-bench-report: cannot create a directory in /tmp\n";
            return false;
        }
        dir = pattern;
    }
    fs::create_directories(dir);
    std::vector<std::string> paths;
    std::string fileList;
    for (int a = 1; a <= o.ballasts; ++a) {
        paths.push_back((dir / ("ballast-" + std::to_string(a) + ".csv")).string());
        fileList += " " + shellWord(paths.back());
    }
    std::cerr << "vexo-bench-report: writing " << o.ballasts << " recordings in " << dir << "\n";
    bool ok = writeFiles(paths, o.hours);
    std::uintmax_t bytes = 0;
    for (const std::string &path : paths)
        bytes += fs::file_size(path);
    // One row every 100 ms, as syntheticVisit makes them: 8 hours give 288,000 rows. The two
    // factors must stay equal, or readFiles rejects every file.
    const auto rows = static_cast<std::size_t>(o.hours * 36'000);

    // Three ways of only reading the files: cat into a pipe that another program reads (what a
    // script that reads them does), cat into /dev/null (the page cache copied once, into cat's
    // buffer), and the disk itself, past the page cache (O_DIRECT), where the file system has it.
    const std::string catPipe = "cat" + fileList + " | wc -c >/dev/null";
    const std::string catNull = "cat" + fileList + " >/dev/null";
    // The loop stops with status 1 at the first file dd cannot read, so the exit status also tells
    // whether direct reading works here.
    const std::string disk = "for f in" + fileList +
                             "; do dd if=\"$f\" iflag=direct bs=1M of=/dev/null status=none || "
                             "exit 1; done 2>/dev/null";
    const std::string pdf = shellWord((dir / "report.pdf").string());
    const std::string reportCommand = shellWord(o.reportProgram) + " --lang en" + [&] {
        std::string words;
        for (const std::string &path : paths)
            words += " --recording " + shellWord(path);
        return words;
    }() + " " + pdf + " 2>/dev/null";
    // The time is stored even when the work fails; callers use the returned flag to stop before
    // such a time reaches a median.
    const auto timed = [](std::vector<double> &ms, const auto &what) {
        const auto start = Clock::now();
        const bool done = what();
        ms.push_back(secondsSince(start) * 1000);
        return done;
    };
    // A first cat brings every file into the page cache, so that each round reads them alike.
    ok = ok && runs(catNull);
    // An untimed trial of direct reading. It calls std::system rather than runs because a file
    // system without O_DIRECT is no error: it only leaves out the disk row.
    bool direct = ok && std::system(disk.c_str()) == 0;
    std::vector<double> pipeMs, nullMs, diskMs, readMs, reportMs;
    for (int r = 0; ok && r < o.runs; ++r) {
        // The steps run in this order and the chain stops at the first failure, which also ends
        // the rounds.
        ok = timed(pipeMs, [&] { return runs(catPipe); }) &&
             timed(nullMs, [&] { return runs(catNull); }) &&
             timed(readMs, [&] { return readFiles(paths, rows); });
        // A failure here clears only the direct flag: later rounds skip the disk and its row is
        // dropped, while the other measurements go on.
        if (ok && direct)
            direct = timed(diskMs, [&] { return std::system(disk.c_str()) == 0; });
        if (ok && !o.reportProgram.empty())
            ok = timed(reportMs, [&] { return runs(reportCommand); });
    }
    // Comes before the check of the result, so that the temporary directory also goes after a
    // failed round. A directory named by the caller stays, with its recordings.
    if (temporary)
        fs::remove_all(dir);
    if (!ok)
        return false;

    char size[64];
    std::snprintf(size, sizeof size, "%d x %d h recordings (%.2f GB)", o.ballasts,
                  static_cast<int>(o.hours), static_cast<double>(bytes) / 1e9);
    const std::string runsText = ", median of " + std::to_string(o.runs);
    const double pipe = median(pipeMs), read = median(readMs);
    const std::string reading = std::string("reading ") + size + " to each ballast's report, " +
                                std::to_string(std::thread::hardware_concurrency()) + " cores";
    printRow({"report", reading + runsText, formatMs(read),
              "cat of the files into a pipe " + formatMs(pipe), formatRatio(read / pipe), "<= 2.5",
              verdict(ratioMeets(read / pipe, 2.5))});
    // Shown for comparison only: this row has no limit and no verdict.
    const double null = median(nullMs);
    printRow({"report", "the same reading against cat into /dev/null", formatMs(read),
              "cat of the files into /dev/null " + formatMs(null), formatRatio(read / null), "-",
              "-"});
    if (direct) {
        const double fromDisk = median(diskMs);
        printRow({"report", "the same reading against the disk (O_DIRECT, past the page cache)",
                  formatMs(read), "dd of the files " + formatMs(fromDisk),
                  formatRatio(read / fromDisk), "-", "-"});
    }
    // Empty when no report program was given, and then both of its rows are left out.
    if (!reportMs.empty()) {
        const double whole = median(reportMs);
        const std::string condition =
            std::string("vexo-report of ") + size + ", PDF with charts, the whole program";
        // The median is in milliseconds and the limit is 3 s, so it is divided by 3000: 2400 ms
        // gives a ratio of 0.8, which meets the limit of 1.
        printRow({"report", condition + runsText, formatMs(whole), "3 s", formatRatio(whole / 3000),
                  "<= 1", verdict(ratioMeets(whole / 3000, 1))});
        printRow({"report", condition + ", against cat", formatMs(whole),
                  "cat of the files into a pipe " + formatMs(pipe), formatRatio(whole / pipe),
                  "<= 2.5", verdict(ratioMeets(whole / pipe, 2.5))});
    }
    return true;
}

} // namespace Project2::Bench

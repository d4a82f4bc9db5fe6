// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Recorder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

namespace Project2::Test {

// A clock that a test moves by hand: 2026-12-14 04:00:00 UTC plus `ms`.
struct ManualClock
{
    static constexpr std::int64_t Epoch = 1'797'220'800'000; // 2026-12-14T04:00:00.000Z
    std::int64_t ms = 0;
    Record::Recorder::Clock clock()
    {
        return [this] { return Record::Stamp{Epoch + ms, Epoch + ms}; };
    }
};

inline Record::Sample sampleAt(std::int64_t timeMs, Record::SampleStatus status,
                               std::uint16_t fill = 0)
{
    Record::Sample s;
    s.timeMs = ManualClock::Epoch + timeMs;
    s.wallMs = s.timeMs;
    s.status = status;
    for (std::size_t k = 0; k < Record::SeriesCount; ++k)
        s.values[k] = static_cast<std::uint16_t>(fill + k);
    return s;
}

// The process's file size limit: a write past it fails with a real EFBIG from the kernel, as on a
// disk that has filled up.
struct FileSizeLimit
{
    rlimit before{};
    void (*oldHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead
        rlimit limited = before;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
};

// A private directory, removed with everything in it at the end of the test.
class TempDir
{
public:
    TempDir()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vexo-record-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    const std::filesystem::path &path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

} // namespace Project2::Test

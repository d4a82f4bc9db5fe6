// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <functional>
#include <streambuf>

namespace Project2::Cli {

// A stream buffer on a file descriptor (standard output or error) that notices when its reader
// has gone: on EPIPE it calls `closed` once and from then on drops what is written, so the
// command stops at its next look at the stop token instead of writing on into nothing. Line by
// line on a terminal, so a person sees each line as it comes; in blocks elsewhere, flushed where
// the command flushes (a progress line) and at the end.
class FdOutputBuffer : public std::streambuf
{
public:
    FdOutputBuffer(int fd, std::function<void()> closed);
    ~FdOutputBuffer() override;
    FdOutputBuffer(const FdOutputBuffer &) = delete;
    FdOutputBuffer &operator=(const FdOutputBuffer &) = delete;

    // errno of the write that failed (EPIPE: the reader went away); 0 while all went out.
    int error() const { return mError; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *text, std::streamsize count) override;
    int sync() override;

private:
    void flushBuffer();
    void writeAll(const char *data, std::size_t size);

    int mFd;
    std::function<void()> mClosed;
    bool mLineBuffered;
    int mError = 0;
    std::array<char, 4096> mBuffer{};
};

} // namespace Project2::Cli

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/FdOutputBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Project2::Cli {

// Collects characters in a fixed 4096-byte array and passes them to write() on a descriptor it
// does not close. Text arrives through xsputn or overflow, which fill the put area; flushBuffer
// empties that area and hands the bytes to writeAll. The first write that fails leaves its error
// number in mError, and from then on flushBuffer still empties the area but writes nothing.
FdOutputBuffer::FdOutputBuffer(int fd, std::function<void()> closed)
    : mFd(fd)
    , mClosed(std::move(closed))
    , mLineBuffered(isatty(fd) == 1)
{
    setp(mBuffer.data(), mBuffer.data() + mBuffer.size());
}

FdOutputBuffer::~FdOutputBuffer()
{
    flushBuffer();
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c)
{
    flushBuffer();
    // A call without a character is just a flush; eof itself would mean failure, so another value
    // is returned.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    if (mLineBuffered && traits_type::to_char_type(c) == '\n')
        flushBuffer();
    return c;
}

std::streamsize FdOutputBuffer::xsputn(const char *text, std::streamsize count)
{
    std::streamsize done = 0;
    while (done < count) {
        if (pptr() == epptr())
            flushBuffer();
        const auto room = static_cast<std::streamsize>(epptr() - pptr());
        const std::streamsize n = std::min(room, count - done);
        std::memcpy(pptr(), text + done, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        done += n;
    }
    // The whole text is searched after copying, so a tail behind the last newline goes out with
    // it.
    if (mLineBuffered && std::memchr(text, '\n', static_cast<std::size_t>(count)))
        flushBuffer();
    return done;
}

int FdOutputBuffer::sync()
{
    flushBuffer();
    return 0;
}

// Once the output has failed, what follows is dropped without complaint: the first failure is
// the news (a stop, or a message at the end), not every line after it.
void FdOutputBuffer::flushBuffer()
{
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    // setp moves only the pointers: the size must be taken before it, and the bytes are still in
    // mBuffer afterwards.
    setp(mBuffer.data(), mBuffer.data() + mBuffer.size());
    if (size > 0 && mError == 0)
        writeAll(mBuffer.data(), size);
}

void FdOutputBuffer::writeAll(const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(mFd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so EIO is recorded to keep mError from reading as
            // success.
            mError = n < 0 ? errno : EIO;
            if (mError == EPIPE && mClosed)
                mClosed();
            return;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

} // namespace Project2::Cli

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/Transport.h"

#include "link/ModbusClient.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace Project2 {

namespace {

// Provides the waits that the lines build on and lets another thread end them through an eventfd.
// cancel() makes that descriptor readable and nothing but clearCancel() empties it, so a cancel
// sent before a wait starts still ends that wait.
timespec toTimespec(Transport::Clock::duration d)
{
    // ppoll rejects a negative timeout with EINVAL; a deadline already past becomes a poll that
    // returns at once.
    if (d < d.zero())
        d = d.zero();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

} // namespace

Transport::Transport()
    : mCancelFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (mCancelFd < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

Transport::~Transport()
{
    ::close(mCancelFd);
}

void Transport::cancel() noexcept
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(mCancelFd, &one, sizeof one);
}

void Transport::clearCancel() noexcept
{
    std::uint64_t value;
    // The first read resets the counter to zero, however many cancels it holds; the next one fails
    // and ends the loop.
    while (::read(mCancelFd, &value, sizeof value) > 0) {
    }
}

void Transport::keepSome(Bytes *keep, std::span<const std::uint8_t> bytes)
{
    if (!keep || keep->size() >= KeepLimit)
        return;
    // With 500 bytes kept and 100 new ones, 12 are taken.
    const std::size_t take = std::min(bytes.size(), KeepLimit - keep->size());
    keep->insert(keep->end(), bytes.begin(), bytes.begin() + static_cast<long>(take));
}

void Transport::pauseUntil(Clock::time_point until)
{
    if (Clock::now() < until)
        waitFor(-1, 0, until);
}

short Transport::waitFor(int fd, short events, Clock::time_point deadline)
{
    pollfd fds[2] = {{mCancelFd, POLLIN, 0}, {fd, events, 0}};
    // Without events only the cancel descriptor is polled, which makes this a plain sleep for
    // pauseUntil().
    const nfds_t count = events != 0 ? 2 : 1;
    for (;;) {
        const timespec timeout = toTimespec(deadline - Clock::now());
        const int ready = ::ppoll(fds, count, &timeout, nullptr);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            failWait(errno);
        }
        // Checked before the line's own result, so a cancel wins over waiting input.
        if (fds[0].revents != 0)
            throw ModbusError(ModbusError::Kind::Cancelled,
                              "the request was cancelled by a disconnect");
        if (ready == 0) {
            if (Clock::now() < deadline) // ppoll may wake a hair early
                continue;
            return 0;
        }
        return count == 2 ? fds[1].revents : 0;
    }
}

} // namespace Project2

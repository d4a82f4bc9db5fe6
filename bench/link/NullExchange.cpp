// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/link/NullExchange.h"

#include "link/PreciseTimers.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace Project2::Bench {

namespace {

using Clock = std::chrono::steady_clock;

// Cannot be mistaken for a request, because exchange() refuses a reply length of 0.
constexpr std::uint8_t Quit = 0; // in place of a reply length

Clock::duration fromMs(double ms)
{
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(ms));
}

timespec timeoutUntil(Clock::time_point deadline)
{
    // Held at zero because ppoll rejects a negative timeout. The split below keeps the nanoseconds
    // under one second: 1.5 s becomes 1 and 500,000,000.
    const auto left = std::max(Clock::duration::zero(), deadline - Clock::now());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// As the client and the simulator sleep: a timed ppoll.
void sleepUntil(Clock::time_point deadline)
{
    // A signal can end ppoll early. The loop then waits for what is left until the same deadline,
    // so interruptions do not lengthen the sleep.
    while (Clock::now() < deadline) {
        const timespec timeout = timeoutUntil(deadline);
        ::ppoll(nullptr, 0, &timeout, nullptr);
    }
}

// False means the deadline passed or poll failed. True can also mean a hangup or an error on the
// descriptor, which the caller's read then has to sort out.
bool waitReadable(int fd, Clock::time_point deadline)
{
    pollfd pfd{fd, POLLIN, 0};
    for (;;) {
        const timespec timeout = timeoutUntil(deadline);
        const int ready = ::ppoll(&pfd, 1, &timeout, nullptr);
        if (ready > 0)
            return true;
        if (ready == 0 || (ready < 0 && errno != EINTR))
            return false;
    }
}

void makeRaw(int fd)
{
    // Without raw mode the terminal layer would echo bytes, hold them back until a newline and
    // translate some of them, which spoils binary frames.
    termios t{};
    if (tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
}

// The slave's side, in the child: it answers every request at the moment a real line would
// deliver the reply's last byte, counted from when it noticed the request, as the simulator does.
// The request's first byte is the length of the reply it wants.
[[noreturn]] void serveNullSlave(int fd, const WireTime &line)
{
    // The same timers as the simulator and our client use.
    usePreciseTimersOnThisThread();
    std::uint8_t request[64];
    // 255 is the longest reply a one-byte length can ask for. The content does not matter, as
    // exchange() only counts bytes.
    const std::vector<std::uint8_t> reply(255, 0);
    for (;;) {
        // The idle limit ends a child whose parent has stopped asking. _exit skips the exit
        // handlers and stdio buffers inherited through fork, which belong to the parent.
        if (!waitReadable(fd, Clock::now() + std::chrono::seconds(30)))
            _exit(1);
        // Taken before the read, so the time spent reading counts as part of the wait and is not
        // added to it.
        const auto noticed = Clock::now();
        const ssize_t n = ::read(fd, request, sizeof request);
        if (n <= 0 || request[0] == Quit)
            _exit(0);
        const std::size_t replyBytes = request[0];
        // A pseudo-terminal passes bytes on without the delay of a baud rate, so the request, the
        // silence and the reply are waited out here in one sleep. The reply can then be written in
        // one piece.
        sleepUntil(noticed + fromMs(line.framesMs(static_cast<std::size_t>(n)) + line.gapMs() +
                                    line.framesMs(replyBytes)));
        if (::write(fd, reply.data(), replyBytes) != static_cast<ssize_t>(replyBytes))
            _exit(1);
    }
}

struct PtyEnds
{
    int master = -1;
    int slave = -1;
};

PtyEnds openPty()
{
    PtyEnds ends;
    ends.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char path[128];
    // The slave end can be opened only after grantpt and unlockpt have succeeded.
    if (ends.master < 0 || ::grantpt(ends.master) != 0 || ::unlockpt(ends.master) != 0 ||
        ::ptsname_r(ends.master, path, sizeof path) != 0)
        throw std::runtime_error(std::string("no pseudo-terminal: ") + std::strerror(errno));
    // Non-blocking, so a read with nothing there returns EAGAIN and the waiting stays in ppoll,
    // which has a deadline.
    ends.slave = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (ends.slave < 0)
        throw std::runtime_error(std::string("cannot open ") + path + ": " + std::strerror(errno));
    makeRaw(ends.master);
    makeRaw(ends.slave);
    return ends;
}

} // namespace

NullPair::NullPair(const WireTime &line)
    : mLine(line)
{
    const PtyEnds pty = openPty();
    // Both processes hold both ends after the fork, and each closes the one it does not use.
    // Otherwise its own copy would hide the hangup when the other side goes away. The child stays
    // in serveNullSlave until it exits.
    mChild = ::fork();
    if (mChild < 0) {
        ::close(pty.master);
        ::close(pty.slave);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (mChild == 0) {
        ::close(pty.slave);
        serveNullSlave(pty.master, line);
    }
    ::close(pty.master);
    mFd = pty.slave;
    // Must be set before the exchange below, which counts its silence from it.
    mLastActivity = Clock::now();
    exchange(readReplyBytes(1)); // the first one wakes everything up
}

NullPair::~NullPair()
{
    // Tells the child to leave, so that waitpid below does not have to sit out its idle limit. The
    // write may fail if the child is already gone, hence the ignored result.
    const std::uint8_t quit = Quit;
    [[maybe_unused]] const auto ignored = ::write(mFd, &quit, 1);
    ::close(mFd);
    int status = 0;
    if (::waitpid(mChild, &status, 0) < 0 || !WIFEXITED(status))
        ::kill(mChild, SIGKILL);
}

// The time includes the t3.5 of silence before the request, as our requests' times do.
double NullPair::exchange(std::size_t replyBytes)
{
    // The length travels in one byte, and 0 is taken by Quit.
    if (replyBytes == 0 || replyBytes > 255)
        throw std::invalid_argument("null pair: reply length must be 1..255");
    usePreciseTimersOnThisThread();
    const auto start = Clock::now();
    // The silence counts from the end of the previous exchange. If it has already passed, this
    // returns at once and adds nothing to the measured time.
    sleepUntil(mLastActivity + fromMs(mLine.gapMs()));
    // The remaining bytes are zero but still sent, because the slave works out the request's line
    // time from the number of bytes it reads.
    std::uint8_t request[ReadRequestBytes] = {static_cast<std::uint8_t>(replyBytes)};
    if (::write(mFd, request, sizeof request) != static_cast<ssize_t>(sizeof request))
        throw std::runtime_error("null master: write failed");
    std::size_t received = 0;
    std::uint8_t buffer[256];
    // One limit for the whole reply, not a fresh one for each piece.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (received < replyBytes) {
        if (!waitReadable(mFd, deadline))
            throw std::runtime_error("null slave did not answer");
        // The reply may arrive in several pieces, so the counts are added up. EAGAIN and EINTR
        // only lead back to the wait.
        const ssize_t n = ::read(mFd, buffer, sizeof buffer);
        if (n > 0)
            received += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw std::runtime_error("null master: read failed");
    }
    // Serves both as the end of this measurement and as the start of the next silence.
    mLastActivity = Clock::now();
    return std::chrono::duration<double, std::milli>(mLastActivity - start).count();
}

ReadSamples measureNullExchanges(const WireTime &line, int repetitions)
{
    ReadSamples samples;
    try {
        NullPair pair(line);
        // The two lengths take turns on one pair, so a passing disturbance is not confined to one
        // of the series.
        for (int i = 0; i < repetitions; ++i) {
            samples.inputMs.push_back(pair.exchange(readReplyBytes(42)));
            samples.holdingMs.push_back(pair.exchange(readReplyBytes(46)));
        }
    } catch (const std::exception &e) {
        // Samples taken before the failure stay in the result, and inputMs may then hold one more
        // than holdingMs.
        samples.error = e.what();
    }
    return samples;
}

} // namespace Project2::Bench

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/SerialLine.h"

#include "link/RtuCodec.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace Project2 {

namespace {

using Kind = ModbusError::Kind;

// Takes a serial port for exclusive use, programs its rate and moves raw bytes through a
// non-blocking descriptor. open() stores the descriptor, path and settings only once the port has
// passed its checks, and the other methods work from those three members. Reading is split in two:
// waitForInput() sleeps until bytes or the deadline come, readAvailable() then collects them
// without waiting. writeAll() waits by itself when the output queue is full. Both waits run
// through Transport's waitFor(), so a cancel ends them. A refused port is reported as kind Open, a
// failed read or write through failIo() as kind Io.
int ioctlRetry(int fd, unsigned long request, void *arg)
{
    int result;
    do {
        result = ::ioctl(fd, request, arg);
    } while (result < 0 && errno == EINTR);
    return result;
}

[[noreturn]] void failOpen(const std::string &path, int error)
{
    throw ModbusError(Kind::Open, openErrorText(path, error), 0, error);
}

} // namespace

termios2 makeTermios2(const LineSettings &settings)
{
    if (settings.baud <= 0)
        throw std::invalid_argument("baud rate must be positive, not " +
                                    std::to_string(settings.baud));
    // Flags not set below stay zero. With INPCK but neither IGNPAR nor PARMRK, a character with
    // bad parity is read as one zero byte, so the frame keeps its length.
    termios2 t{};
    // A break or a parity error on a noisy line must not turn into bytes that look like data
    // beyond what the CRC already rejects; no translation, no software flow control.
    t.c_iflag = IGNBRK | (settings.parity == SerialParity::None ? 0 : INPCK);
    t.c_oflag = 0;
    t.c_lflag = 0;
    // BOTHER in both the output and the input rate field makes the kernel take the rates from
    // c_ospeed and c_ispeed. CLOCAL ignores the modem control lines, so a cable without carrier
    // detect works.
    t.c_cflag = CS8 | CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
    if (settings.parity != SerialParity::None)
        t.c_cflag |= PARENB;
    // PARENB alone means even parity; PARODD turns it into odd.
    if (settings.parity == SerialParity::Odd)
        t.c_cflag |= PARODD;
    if (settings.stopBits == SerialStopBits::Two)
        t.c_cflag |= CSTOPB;
    // With VMIN 0 an empty queue would read as 0 bytes, which readAvailable() takes for a hang-up.
    // With VMIN 1 and O_NONBLOCK it gives EAGAIN instead.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    t.c_ispeed = static_cast<speed_t>(settings.baud);
    t.c_ospeed = static_cast<speed_t>(settings.baud);
    return t;
}

void applyLineSettings(int fd, const LineSettings &settings)
{
    termios2 wanted = makeTermios2(settings);
    termios2 current{};
    if (ioctlRetry(fd, TCGETS2, &current) < 0)
        throw ModbusError(Kind::Open,
                          std::string("cannot read the line settings: ") + std::strerror(errno), 0,
                          errno);
    // makeTermios2() leaves the line discipline at zero, and TCSETS2 would switch to that one;
    // carry over the one in use.
    wanted.c_line = current.c_line;
    if (ioctlRetry(fd, TCSETS2, &wanted) < 0)
        throw ModbusError(Kind::Open,
                          "the driver refuses " + std::to_string(settings.baud) +
                              " baud: " + std::strerror(errno),
                          0, errno);
    termios2 readBack{};
    if (ioctlRetry(fd, TCGETS2, &readBack) < 0)
        throw ModbusError(
            Kind::Open, std::string("cannot read the line settings back: ") + std::strerror(errno),
            0, errno);
    // The comparison is exact: a driver that answers 9615 when 9600 was asked is refused. No
    // system call failed here, hence the fixed EINVAL.
    if (readBack.c_ospeed != wanted.c_ospeed || readBack.c_ispeed != wanted.c_ispeed)
        throw ModbusError(Kind::Open,
                          "the port runs at " + std::to_string(readBack.c_ospeed) +
                              " baud instead of " + std::to_string(settings.baud),
                          0, EINVAL);
}

std::string openErrorText(const std::string &path, int error)
{
    switch (error) {
    case EBUSY:
    case EWOULDBLOCK:
        return path + " is busy: another program holds the port";
    case EACCES:
    case EPERM:
        return "permission denied for " + path +
               ": the user must be in the dialout group (log in again after adding)";
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return path + " does not exist (adapter unplugged?)";
    // open() passes ENOTTY when isatty() says no, for example for a regular file.
    case ENOTTY:
        return path + " is not a serial port (not a terminal)";
    default:
        return "cannot open " + path + ": " + std::strerror(error);
    }
}

// Transport's destructor runs when this part of the object is already gone and cannot reach this
// close(), so the class releases its own descriptor.
SerialLine::~SerialLine()
{
    close();
}

void SerialLine::open(const std::string &path, const LineSettings &settings)
{
    // The old port goes first; reopening the same path would otherwise run into our own lock. If
    // the new port is refused, the line stays closed.
    close();
    // O_NONBLOCK keeps the open from waiting for a carrier and makes empty reads return at once.
    // O_CLOEXEC keeps child programs from inheriting the descriptor and, with it, the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        failOpen(path, errno);
    // The error arrives by value, read from errno before ::close() can overwrite it.
    auto refuse = [&](int error) {
        ::close(fd);
        failOpen(path, error);
    };
    if (!::isatty(fd))
        refuse(ENOTTY);
    // TIOCEXCL stops other users' programs; root passes it, so the advisory lock is what
    // stops a second copy of a program run as root.
    if (::ioctl(fd, TIOCEXCL) < 0)
        refuse(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) < 0)
        refuse(errno == EWOULDBLOCK ? EBUSY : errno);
    try {
        applyLineSettings(fd, settings);
    } catch (const ModbusError &e) {
        ::close(fd);
        throw ModbusError(Kind::Open, path + ": " + e.what(), 0, e.systemError());
    }
    // Bytes that came in before the new rate was set may be garbage and must not pass for an
    // answer.
    ioctlRetry(fd, TCFLSH, reinterpret_cast<void *>(TCIOFLUSH));
    mFd = fd;
    mPath = path;
    mSettings = settings;
}

void SerialLine::close() noexcept
{
    // A second close does nothing. Path and settings survive a close, so later messages can still
    // name the port.
    if (mFd < 0)
        return;
    ::ioctl(mFd, TIOCNXCL);
    ::close(mFd); // also drops the flock
    mFd = -1;
}

std::size_t SerialLine::discardInput(std::vector<std::uint8_t> *keep)
{
    std::vector<std::uint8_t> junk;
    std::size_t total = 0;
    while (total < DiscardLimit) {
        const std::size_t n = readAvailable(junk);
        if (n == 0)
            break;
        total += n;
        keepSome(keep, junk);
        junk.clear();
    }
    // Also drops what the driver has received but not yet passed up.
    ioctlRetry(mFd, TCFLSH, reinterpret_cast<void *>(TCIFLUSH));
    // Counts only the bytes read above; what the flush removed is not included.
    return total;
}

void SerialLine::writeAll(std::span<const std::uint8_t> bytes)
{
    if (mFd < 0)
        throw ModbusError(Kind::NotConnected, "the port is not open");
    while (!bytes.empty()) {
        const ssize_t n = ::write(mFd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        // A write of 0 bytes or EAGAIN falls through to the wait below. Its five seconds start
        // anew each time the queue fills, so they bound a stall and not the whole write.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            failIo("write", errno);
        // Output queue full: a write can take at most the time the bytes take on the wire,
        // so a queue that never drains means a dead adapter.
        const auto revents = waitFor(mFd, POLLOUT, Clock::now() + std::chrono::seconds(5));
        if (revents == 0)
            failIo("write", ETIMEDOUT);
        if (revents & (POLLHUP | POLLERR | POLLNVAL))
            failIo("write", EIO);
    }
}

void SerialLine::drainOutput()
{
    // On Linux, TCSBRK with a non-zero argument sends no break; it waits until the output has been
    // transmitted, as tcdrain() does.
    if (ioctlRetry(mFd, TCSBRK, reinterpret_cast<void *>(1)) < 0)
        failIo("drain", errno);
}

bool SerialLine::waitForInput(Clock::time_point deadline)
{
    // poll ignores a negative descriptor, so without this check a closed port would look like a
    // silent one until the deadline.
    if (mFd < 0)
        throw ModbusError(Kind::NotConnected, "the port is not open");
    const short revents = waitFor(mFd, POLLIN, deadline);
    // Input is tested before hang-up, so bytes that arrived ahead of an unplug can still be read.
    if (revents & POLLIN)
        return true;
    if (revents & (POLLHUP | POLLERR | POLLNVAL))
        failIo("read", EIO);
    return false;
}

std::size_t SerialLine::readAvailable(std::vector<std::uint8_t> &buffer)
{
    std::size_t total = 0;
    std::uint8_t chunk[512];
    while (total < ReadLimit) {
        // With 700 bytes waiting, the first read fills all 512, the second gets 188 of 512 and
        // ends the call with 700.
        const std::size_t asked = std::min(sizeof chunk, ReadLimit - total);
        const ssize_t n = ::read(mFd, chunk, asked);
        if (n > 0) {
            buffer.insert(buffer.end(), chunk, chunk + n);
            total += static_cast<std::size_t>(n);
            // A terminal hands over all it holds at once, so a short read emptied it; asking
            // again would only hear EAGAIN, one system call more on every request.
            if (static_cast<std::size_t>(n) < asked)
                return total;
            continue;
        }
        if (n == 0) // a terminal reads end-of-file only after a hang-up
            failIo("read", EIO);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN)
            return total;
        failIo("read", errno);
    }
    return total;
}

std::chrono::microseconds SerialLine::characterTime() const
{
    // mSettings changes only after the driver has confirmed the rate, so the times fit the line as
    // programmed.
    return Rtu::characterTime(mSettings.baud, mSettings.bitsPerCharacter());
}

std::chrono::microseconds SerialLine::frameGap() const
{
    return Rtu::interFrameGap(mSettings.baud, mSettings.bitsPerCharacter());
}

void SerialLine::failIo(const std::string &what, int error) const
{
    std::string message = mPath + ": " + what + " failed: " + std::strerror(error);
    // EIO is also what the callers pass for a hang-up seen by poll or by a read of 0 bytes, so
    // these cases get the hint too.
    if (error == EIO || error == ENXIO || error == ENODEV)
        message += " (adapter unplugged or line hung up?)";
    throw ModbusError(Kind::Io, message, 0, error);
}

} // namespace Project2

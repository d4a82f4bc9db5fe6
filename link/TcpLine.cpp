// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/TcpLine.h"

#include "link/ModbusClient.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Project2 {

namespace {

using Kind = ModbusError::Kind;

// Connects to a gateway over TCP and moves its bytes without blocking reads. lookUpHost() comes
// first and turns a name into a non-empty address list; open() then tries those addresses in order
// through connectOne() and keeps the first socket that connects. The public read, write and
// discard methods only forward to readSocket(), writeSocket() and discardSocket(), so a derived
// transport can override the former and still reach the raw bytes. The waits go through
// Transport's waitFor() and end on a cancel, while failed transfers leave through failIo(), which
// names the connected host.
void setOption(int fd, int level, int name, int value)
{
    // Best effort: a kernel without one of them still carries the frames.
    ::setsockopt(fd, level, name, &value, sizeof value);
}

void tuneSocket(int fd)
{
    setOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
    setOption(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
    // Two idle seconds plus three probes one second apart make about 5 s, matching the 5000 ms
    // allowed for unacknowledged data.
    setOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, TcpLine::KeepAliveIdleSeconds);
    setOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, TcpLine::KeepAliveIntervalSeconds);
    setOption(fd, IPPROTO_TCP, TCP_KEEPCNT, TcpLine::KeepAliveProbes);
    setOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT,
              static_cast<int>(TcpLine::UnacknowledgedLimit.count()));
}

int socketError(int fd)
{
    // SO_ERROR hands over the socket's pending error and clears it, so it can be read only once. 0
    // means there was none, which connectOne() takes as connected.
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) < 0)
        return errno;
    return error;
}

// Which failure says most when several addresses of a host failed differently.
int weight(int error)
{
    switch (error) {
    case ECONNREFUSED:
        return 3; // somebody is there
    case ETIMEDOUT:
        return 2;
    default:
        return 1;
    }
}

} // namespace

std::string connectErrorText(const NetworkAddress &address, int error,
                             std::chrono::milliseconds timeout)
{
    const std::string where = address.host + ":" + std::to_string(address.port);
    // Lookup codes are negative and errno values positive, so the sign tells them apart. This must
    // come before the switch, as strerror() does not know lookup codes.
    if (error < 0)
        return "host " + address.host + " unknown: " + ::gai_strerror(error);
    switch (error) {
    case ECONNREFUSED:
        return where + " refused the connection: nothing listens on that port";
    case ETIMEDOUT:
        return where + " cannot be reached: no answer within " + std::to_string(timeout.count()) +
               " ms";
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
        return where + " cannot be reached: " + std::strerror(error);
    default:
        return "cannot connect to " + where + ": " + std::strerror(error);
    }
}

TcpLine::~TcpLine()
{
    close();
}

std::vector<ResolvedAddress> lookUpHost(HostLookup &lookup, const NetworkAddress &address,
                                        HostLookup::Clock::time_point deadline,
                                        std::chrono::milliseconds timeout)
{
    Resolution resolution;
    switch (lookup.resolve(address.host, address.port, deadline, resolution)) {
    // Done only says that the lookup ended; whether it found the host is checked below.
    case HostLookup::Outcome::Done:
        break;
    case HostLookup::Outcome::TimedOut:
        throw ModbusError(Kind::Open,
                          "host " + address.host + ": the name servers gave no answer within " +
                              std::to_string(timeout.count()) + " ms",
                          0, EAI_AGAIN);
    case HostLookup::Outcome::Cancelled:
        throw ModbusError(Kind::Cancelled, "the connect was cancelled by a disconnect");
    }
    if (resolution.error != 0)
        throw ModbusError(Kind::Open, connectErrorText(address, resolution.error, timeout), 0,
                          resolution.error);
    // A lookup without error but also without addresses counts as an unknown host. open() relies
    // on this: with an empty list its loop would not run and it would have no error to report.
    if (resolution.addresses.empty())
        throw ModbusError(Kind::Open, connectErrorText(address, EAI_NONAME, timeout), 0,
                          EAI_NONAME);
    // A member is not moved implicitly on return; without std::move the list would be copied.
    return std::move(resolution.addresses);
}

void TcpLine::open(const NetworkAddress &address, const std::vector<ResolvedAddress> &addresses,
                   Clock::time_point deadline, std::chrono::milliseconds timeout)
{
    // The old connection is dropped even if no new one comes about.
    close();
    int error = 0;
    for (const ResolvedAddress &candidate : addresses) {
        int thisError = 0;
        // All addresses share one deadline, so a silent one uses up the time of those after it. A
        // cancel leaves connectOne() as an exception and ends the loop without trying the next
        // address.
        const int fd = connectOne(candidate, deadline, thisError);
        if (fd >= 0) {
            mFd = fd;
            mAddress = address;
            return;
        }
        // The weightiest failure wins, and the first among equals. EHOSTUNREACH (1) followed by
        // ECONNREFUSED (3) reports the refusal; a later ETIMEDOUT (2) does not replace it.
        if (error == 0 || weight(thisError) > weight(error))
            error = thisError;
    }
    throw ModbusError(Kind::Open, connectErrorText(address, error, timeout), 0, error);
}

int TcpLine::connectOne(const ResolvedAddress &candidate, Clock::time_point deadline, int &error)
{
    const int fd = ::socket(candidate.family, candidate.socketType | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            candidate.protocol);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // Set before connecting, so the options hold from the first byte on.
    tuneSocket(fd);
    try {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&candidate.address),
                      candidate.length) == 0)
            return fd;
        // EINPROGRESS is the normal answer of a non-blocking connect; other errors, such as a
        // missing route, are final at once.
        if (errno != EINPROGRESS) {
            error = errno;
            ::close(fd);
            return -1;
        }
        const short revents = waitFor(fd, POLLOUT, deadline);
        // A failed connect makes the socket writable too, so being writable proves nothing; the
        // pending error decides.
        error = revents == 0 ? ETIMEDOUT : socketError(fd);
    } catch (...) { // cancelled: the descriptor must not leak
        ::close(fd);
        throw;
    }
    if (error == 0)
        return fd;
    ::close(fd);
    return -1;
}

void TcpLine::close() noexcept
{
    if (mFd < 0)
        return;
    ::close(mFd);
    mFd = -1;
}

std::size_t TcpLine::discardInput(Bytes *keep)
{
    return discardSocket(keep);
}

std::size_t TcpLine::discardSocket(Bytes *keep)
{
    Bytes junk;
    std::size_t total = 0;
    while (total < DiscardLimit) {
        // Calls readSocket() and not the virtual readAvailable(), so the raw bytes are dropped
        // even where a derived class overrides the latter.
        const std::size_t n = readSocket(junk, ReadLimit);
        if (n == 0)
            break;
        total += n;
        keepSome(keep, junk);
        junk.clear();
    }
    return total;
}

void TcpLine::writeAll(std::span<const std::uint8_t> bytes)
{
    writeSocket(bytes);
}

void TcpLine::writeSocket(std::span<const std::uint8_t> bytes)
{
    if (mFd < 0)
        throw ModbusError(Kind::NotConnected, "the connection is not open");
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE and by default
        // end the process; this way it is an EPIPE error. A partial send is normal, and the loop
        // goes on with the rest.
        const ssize_t n = ::send(mFd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            failIo("send", errno);
        // A send buffer that stays full for seconds is a peer that takes nothing any more.
        const auto revents = waitFor(mFd, POLLOUT, Clock::now() + UnacknowledgedLimit);
        // The limit applies to each wait, so a slow peer that keeps taking bytes does not time
        // out.
        if (revents == 0)
            failIo("send", ETIMEDOUT);
        if (revents & (POLLHUP | POLLERR | POLLNVAL))
            failIo("send", socketError(mFd));
    }
}

bool TcpLine::waitForInput(Clock::time_point deadline)
{
    if (mFd < 0)
        throw ModbusError(Kind::NotConnected, "the connection is not open");
    const short revents = waitFor(mFd, POLLIN | POLLRDHUP, deadline);
    // A closed or reset connection shows as readable: the read that follows tells which.
    if (revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR))
        return true;
    // POLLNVAL means the descriptor itself is not open, which no later read could explain better.
    if (revents & POLLNVAL)
        failIo("poll", EBADF);
    return false;
}

std::size_t TcpLine::readAvailable(Bytes &buffer)
{
    return readSocket(buffer, ReadLimit);
}

std::size_t TcpLine::readSocket(Bytes &buffer, std::size_t limit)
{
    if (mFd < 0)
        throw ModbusError(Kind::NotConnected, "the connection is not open");
    std::size_t total = 0;
    std::uint8_t chunk[1024];
    while (total < limit) {
        // Never asks for more than the caller's limit: with limit 6 and 20 bytes waiting it takes
        // 6, and 14 stay in the socket for the next call.
        const std::size_t asked = std::min(sizeof chunk, limit - total);
        const ssize_t n = ::recv(mFd, chunk, asked, MSG_DONTWAIT);
        if (n > 0) {
            buffer.insert(buffer.end(), chunk, chunk + n);
            total += static_cast<std::size_t>(n);
            // A short read emptied the socket's queue; see SerialLine::readAvailable.
            if (static_cast<std::size_t>(n) < asked)
                return total;
            continue;
        }
        // 0 bytes means the peer closed in an orderly way, after everything it sent was read. It
        // is reported as ECONNRESET, so callers see a close and a reset alike.
        if (n == 0)
            failIo("read", ECONNRESET);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return total;
        failIo("read", errno);
    }
    return total;
}

void TcpLine::failIo(const std::string &what, int error) const
{
    const std::string where = mAddress.host + ":" + std::to_string(mAddress.port);
    std::string message = where + ": " + what + " failed: " + std::strerror(error);
    // ETIMEDOUT comes from the wait in writeSocket() or from the kernel when probes or sent data
    // stay unanswered.
    if (error == ECONNRESET || error == EPIPE || error == ETIMEDOUT)
        message += " (the gateway closed the connection or went away)";
    throw ModbusError(Kind::Io, message, 0, error);
}

} // namespace Project2

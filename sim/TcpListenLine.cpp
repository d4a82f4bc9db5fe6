// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/LineEndpoint.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace Project2::Sim {

namespace {

// Offers the simulated line as a TCP listening socket that serves one master at a time. The
// constructor resolves the address, plugs in and records the address actually bound; unplug()
// closes both sockets, and plug() binds to that recorded address again. Both descriptors are -1
// while closed, and the open and close paths rely on that. Failures to resolve, bind or listen are
// thrown as runtime_error, whereas a failed accept is just reported as false.
std::string systemError(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

// "HOST:PORT" or "[V6]:PORT" into its parts; throws with what is wrong.
std::pair<std::string, std::string> splitHostPort(const std::string &text)
{
    std::string host;
    std::string port;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        // The bound is tested before the character after the bracket is read. For "[::1]:5020" the
        // bracket closes at index 4, so the host is "::1" and the port text starts at index 6.
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
            throw std::runtime_error("--listen " + text + ": expected [ADDRESS]:PORT");
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        // Splits at the last colon, so an IPv6 address without brackets also parses: "::1:5020"
        // gives "::1" and "5020".
        const auto colon = text.rfind(':');
        if (colon == std::string::npos)
            throw std::runtime_error("--listen " + text + ": expected HOST:PORT");
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    if (host.empty() || port.empty())
        throw std::runtime_error("--listen " + text + ": expected HOST:PORT");
    return {host, port};
}

class TcpListenLine final : public LineEndpoint
{
public:
    TcpListenLine(const std::string &hostPort, bool mbap)
        : mMbap(mbap)
    {
        const auto [host, port] = splitHostPort(hostPort);
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        // AI_NUMERICSERV makes getaddrinfo refuse service names, so the port has to be a number.
        hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
        addrinfo *found = nullptr;
        if (const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0)
            throw std::runtime_error("--listen " + hostPort + ": " + ::gai_strerror(rc));
        // Only the first result is used. It is copied because freeaddrinfo() releases the list,
        // while plug() needs the address for as long as the object lives.
        std::memcpy(&mAddress, found->ai_addr, found->ai_addrlen);
        mAddressLength = found->ai_addrlen;
        mFamily = found->ai_family;
        ::freeaddrinfo(found);
        // Needs the address, its length and the family set above. If it throws, the destructor
        // does not run, so plug() closes its own socket on failure.
        plug();
        // Port 0 asked the system to choose; later plugs take the same port again.
        socklen_t length = sizeof mAddress;
        ::getsockname(mListen, reinterpret_cast<sockaddr *>(&mAddress), &length);
        mAddressLength = length;
        // Taken after getsockname(), so the name shows the port the system chose and not 0.
        mName = describeAddress();
    }

    ~TcpListenLine() override { unplug(); }

    int fd() const override { return mConnection; }
    std::string name() const override { return mName; }
    void apply(const SlaveLine &) override {} // the serial side is the gateway's business
    int listenFd() const override { return mListen; }
    bool mbap() const override { return mMbap; }
    bool keepsLinePace() const override { return false; }

    bool acceptMaster() override
    {
        // The listener is non-blocking, so this returns at once when nobody is waiting. Accepting
        // before closeConnection() means a failed accept leaves the present master connected.
        const int fd = ::accept4(mListen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return false;
        // Turns off Nagle's algorithm, which could hold back a small reply while earlier data is
        // unacknowledged.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        closeConnection();
        mConnection = fd;
        return true;
    }

    bool masterLeft() override
    {
        // The listener stays open, so another master can connect; unplug() is what closes it too.
        closeConnection();
        return true;
    }

    void unplug() override
    {
        closeConnection();
        if (mListen >= 0)
            ::close(mListen);
        mListen = -1;
    }

    void plug() override
    {
        if (mListen >= 0)
            return;
        const int fd = ::socket(mFamily, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            throw std::runtime_error(systemError("cannot make a socket"));
        // Lets plug() take the same port again while connections from before the unplug linger in
        // TIME_WAIT; bind() could otherwise fail with the address in use.
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&mAddress), mAddressLength) != 0 ||
            ::listen(fd, 4) != 0) {
            // The message is built before close(), which may overwrite errno.
            const std::string message = systemError("cannot listen on " + describeAddress());
            ::close(fd);
            throw std::runtime_error(message);
        }
        mListen = fd;
    }

private:
    void closeConnection()
    {
        if (mConnection >= 0)
            ::close(mConnection);
        // Resetting the descriptor keeps a second call from closing an unrelated file that has
        // since been given the same number.
        mConnection = -1;
    }

    std::string describeAddress() const
    {
        char host[INET6_ADDRSTRLEN] = {};
        int port = 0;
        if (mFamily == AF_INET6) {
            const auto *a = reinterpret_cast<const sockaddr_in6 *>(&mAddress);
            ::inet_ntop(AF_INET6, &a->sin6_addr, host, sizeof host);
            port = ntohs(a->sin6_port);
        } else {
            const auto *a = reinterpret_cast<const sockaddr_in *>(&mAddress);
            ::inet_ntop(AF_INET, &a->sin_addr, host, sizeof host);
            port = ntohs(a->sin_port);
        }
        const std::string shownHost =
            mFamily == AF_INET6 ? std::string("[").append(host).append("]") : std::string(host);
        return std::string(mMbap ? "mbap://" : "tcp://") + shownHost + ":" + std::to_string(port);
    }

    bool mMbap;
    sockaddr_storage mAddress{};
    socklen_t mAddressLength = 0;
    int mFamily = AF_INET;
    std::string mName;
    int mListen = -1;
    int mConnection = -1;
};

} // namespace

std::unique_ptr<LineEndpoint> openTcpListener(const std::string &hostPort, bool mbap)
{
    return std::make_unique<TcpListenLine>(hostPort, mbap);
}

} // namespace Project2::Sim

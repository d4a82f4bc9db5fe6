// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/TcpRelay.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace Project2::Test {

namespace {

// Carries bytes between one TCP connection on the loopback interface and a serial terminal. The
// constructor opens both sides and then starts a thread in run(), which polls the descriptors and
// lets forward() copy what has arrived. From then on the sockets belong to that thread; drop(),
// restore() and the destructor post an order through command() and block until it is carried out.
// mLock guards the order, and mWake gets the thread out of its poll.
sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

} // namespace

TcpRelay::TcpRelay(std::string serialPath)
    : mSerialPath(std::move(serialPath))
{
    // Non-blocking, because forward() reads until nothing is left and would otherwise hang in its
    // last read. O_NOCTTY keeps the terminal from becoming the test's controlling one.
    mSerial = ::open(mSerialPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (mSerial < 0)
        throw std::runtime_error("TcpRelay: cannot open " + mSerialPath + ": " +
                                 std::strerror(errno));
    termios t{};
    ::tcgetattr(mSerial, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(mSerial, TCSANOW, &t);
    mWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // mPort is still 0, so the system picks a free port. getsockname() then reads it back, and a
    // later listen() binds the same number.
    listen();
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(mListener, reinterpret_cast<sockaddr *>(&address), &length);
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] { run(); });
}

TcpRelay::~TcpRelay()
{
    // Once the thread is joined, the descriptors can be closed without a lock.
    command(Order::Quit);
    mThread.join();
    closeConnection();
    if (mListener >= 0)
        ::close(mListener);
    ::close(mSerial);
    ::close(mWake);
}

std::string TcpRelay::address() const
{
    return "tcp://127.0.0.1:" + std::to_string(mPort);
}

void TcpRelay::drop()
{
    command(Order::Drop);
}

void TcpRelay::restore()
{
    command(Order::Restore);
}

void TcpRelay::command(Order order)
{
    // Held from setting the order until wait() releases it, so the thread cannot finish and notify
    // before this call is waiting.
    std::unique_lock lock(mLock);
    mOrder = order;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(mWake, &one, sizeof one);
    mDone.wait(lock, [this] { return mOrder == Order::None; });
}

void TcpRelay::listen()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR lets restore() bind the old port while a dropped connection still lingers in
    // TIME_WAIT.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const sockaddr_in address = loopback(mPort);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0) {
        ::close(fd);
        throw std::runtime_error(std::string("TcpRelay: cannot listen: ") + std::strerror(errno));
    }
    mListener = fd;
}

void TcpRelay::closeConnection()
{
    if (mConnection >= 0)
        ::close(mConnection);
    mConnection = -1;
}

// Everything waiting on `from` goes to `to` (or nowhere when there is no `to`).
void TcpRelay::forward(int from, int to)
{
    char chunk[512];
    for (;;) {
        const ssize_t n = ::read(from, chunk, sizeof chunk);
        // Zero bytes mean end-of-file on the socket; from the serial side they just end the loop.
        if (n == 0 && from == mConnection) {
            closeConnection(); // the master went away
            return;
        }
        if (n <= 0)
            return;
        // With no master connected, serial bytes are read and discarded, so a late reply does not
        // reach the next connection.
        if (to >= 0) [[maybe_unused]]
            const auto sent = ::write(to, chunk, static_cast<std::size_t>(n));
    }
}

void TcpRelay::run()
{
    for (;;) {
        pollfd fds[4] = {{mWake, POLLIN, 0},
                         {mSerial, POLLIN, 0},
                         {mListener, POLLIN, 0},
                         {mConnection, POLLIN, 0}};
        ::poll(fds, 4, -1); // a negative descriptor is left out
        if (fds[0].revents) {
            std::uint64_t value;
            [[maybe_unused]] const auto read = ::read(mWake, &value, sizeof value);
            std::lock_guard lock(mLock);
            switch (mOrder) {
            case Order::Drop:
                closeConnection();
                ::close(mListener);
                mListener = -1;
                break;
            case Order::Restore:
                // A restore without a drop before it changes nothing.
                if (mListener < 0)
                    listen();
                break;
            case Order::Quit:
                mOrder = Order::None;
                mDone.notify_all();
                return;
            case Order::None:
                break;
            }
            mOrder = Order::None;
            mDone.notify_all();
            // The order may have closed descriptors that fds still describes, so poll afresh.
            continue;
        }
        if (fds[2].revents) {
            const int fd = ::accept4(mListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                const int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                // The newest master wins: an earlier connection is closed, not queued.
                closeConnection();
                mConnection = fd;
            }
        }
        if (fds[1].revents)
            forward(mSerial, mConnection);
        // After an accept above, fds[3] still speaks of the old connection. The new socket is
        // non-blocking, so reading it too early does no harm.
        if (mConnection >= 0 && fds[3].revents)
            forward(mConnection, mSerial);
    }
}

} // namespace Project2::Test

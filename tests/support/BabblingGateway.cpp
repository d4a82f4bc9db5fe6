// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/BabblingGateway.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Project2::Test {

namespace {

// Relays bytes between one TCP client and the simulator on loopback, or floods that client with a
// repeated pattern. The thread in run() alone touches both connections and the burst while it
// lives, so they need no lock. babble(), quiet() and the destructor pass their wishes through
// order(), which wakes the thread by the eventfd and blocks until it has taken them. The listener
// and the eventfd must exist before the thread starts and are closed only after it is joined.
sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

void fail(const std::string &what)
{
    throw std::runtime_error("BabblingGateway: " + what + ": " + std::strerror(errno));
}

constexpr std::size_t BurstBytes = 64 * 1024;

} // namespace

BabblingGateway::BabblingGateway(const std::string &simAddress)
{
    const auto scheme = simAddress.find("://");
    const auto colon = simAddress.rfind(':');
    if (scheme == std::string::npos || colon == std::string::npos || colon < scheme + 3)
        throw std::runtime_error("BabblingGateway: not a network address: " + simAddress);
    mScheme = simAddress.substr(0, scheme);
    mSimPort = static_cast<std::uint16_t>(std::stoi(simAddress.substr(colon + 1)));

    mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // With port 0 the system picks a free port, which getsockname() writes back into address.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(mListener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(mListener, 4) != 0 ||
        ::getsockname(mListener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        fail("cannot listen");
    mPort = ntohs(address.sin_port);
    mWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    mThread = std::thread([this] { run(); });
}

BabblingGateway::~BabblingGateway()
{
    order({}, true);
    mThread.join();
    for (const int fd : {mMaster, mSim, mListener, mWake})
        if (fd >= 0)
            ::close(fd);
}

std::string BabblingGateway::address() const
{
    return mScheme + "://127.0.0.1:" + std::to_string(mPort);
}

void BabblingGateway::babble(std::vector<std::uint8_t> pattern)
{
    // run() takes an empty pattern as the order to be quiet, so one must not get through from
    // here.
    if (pattern.empty())
        throw std::invalid_argument("BabblingGateway: an empty pattern");
    order(std::move(pattern), false);
}

void BabblingGateway::quiet()
{
    order({}, false);
}

void BabblingGateway::order(std::vector<std::uint8_t> pattern, bool quit)
{
    std::unique_lock lock(mLock);
    mNewPattern = std::move(pattern);
    mQuit = quit;
    mOrdered = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(mWake, &one, sizeof one);
    // The lock is released while waiting, so that run() can take the order. After quiet() the rest
    // of the current pattern may still be going out when this returns.
    mDone.wait(lock, [this] { return !mOrdered; });
}

// One master at a time, each with its own connection to the simulator.
void BabblingGateway::accept()
{
    const int fd = ::accept4(mListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    for (const int old : {mMaster, mSim})
        if (old >= 0)
            ::close(old);
    mMaster = fd;
    // This socket is left blocking so that connect() returns only once the connection stands or
    // has failed.
    mSim = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in sim = loopback(mSimPort);
    if (::connect(mSim, reinterpret_cast<const sockaddr *>(&sim), sizeof sim) != 0)
        fail("cannot reach the simulator");
    const int one = 1;
    for (const int s : {mMaster, mSim})
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

void BabblingGateway::pass(int from, int to)
{
    char chunk[4096];
    // The events polled may belong to a connection accept() has just replaced, so the read must
    // not block. It also comes before the babbling check, so that suppressed answers are discarded
    // instead of arriving late.
    const ssize_t n = ::recv(from, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n <= 0)
        return;
    // While babbling, what the simulator answers is lost in the noise.
    if (from == mSim && !mBurst.empty())
        return;
    [[maybe_unused]] const auto sent = ::send(to, chunk, static_cast<std::size_t>(n), MSG_NOSIGNAL);
}

void BabblingGateway::babbleOnce()
{
    // Once told to be quiet, the pattern in progress is finished, so that a master which frames
    // what it hears is not left in the middle of a frame.
    const std::size_t end = mStopping ? (mOffset / mPatternSize + 1) * mPatternSize : mBurst.size();
    const ssize_t n =
        ::send(mMaster, mBurst.data() + mOffset, end - mOffset, MSG_NOSIGNAL | MSG_DONTWAIT);
    // Nothing was taken, so mOffset stays and the next POLLOUT tries the same bytes again.
    if (n <= 0)
        return;
    mBabbled += static_cast<std::uint64_t>(n);
    mOffset = (mOffset + static_cast<std::size_t>(n)) % mBurst.size();
    if (mStopping && mOffset % mPatternSize == 0) {
        mBurst.clear();
        mStopping = false;
    }
}

void BabblingGateway::run()
{
    for (;;) {
        // An idle socket is nearly always writable, so asking for POLLOUT while passing through
        // would make poll() return at once, round after round.
        const short masterEvents = POLLIN | (mBurst.empty() ? 0 : POLLOUT);
        pollfd fds[4] = {{mWake, POLLIN, 0},
                         {mListener, POLLIN, 0},
                         {mMaster, masterEvents, 0},
                         {mSim, POLLIN, 0}};
        ::poll(fds, 4, -1); // a negative descriptor is left out
        if (fds[0].revents) {
            std::uint64_t value;
            // Reading resets the eventfd's counter; otherwise poll() would report it again
            // immediately.
            [[maybe_unused]] const auto read = ::read(mWake, &value, sizeof value);
            std::lock_guard lock(mLock);
            if (mNewPattern.empty()) {
                mStopping = !mBurst.empty() && mOffset % mPatternSize != 0;
                if (!mStopping)
                    mBurst.clear();
            } else {
                mPatternSize = mNewPattern.size();
                mBurst.clear();
                // Whole patterns only, so that wrapping to the start never cuts one: 3 bytes give
                // 21845 copies (65535 bytes), and a pattern above BurstBytes goes in once.
                while (mBurst.size() + mPatternSize <= std::max(BurstBytes, mPatternSize))
                    mBurst.insert(mBurst.end(), mNewPattern.begin(), mNewPattern.end());
                mOffset = 0;
                mStopping = false;
            }
            const bool quit = mQuit;
            mOrdered = false;
            mDone.notify_all();
            if (quit)
                return;
            // The order may have changed mBurst, so the events are polled afresh for the new
            // state.
            continue;
        }
        if (fds[1].revents)
            accept();
        if (fds[2].revents & POLLIN)
            pass(mMaster, mSim);
        if (fds[2].revents & POLLOUT)
            babbleOnce();
        if (fds[3].revents)
            pass(mSim, mMaster);
    }
}

} // namespace Project2::Test

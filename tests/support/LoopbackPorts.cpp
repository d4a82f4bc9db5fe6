// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/LoopbackPorts.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace Project2::Test {

namespace {

// Gives tests loopback addresses where a connect hangs or is refused, and lists the process's open
// descriptors. Both kinds of address start from a bind to port 0, for which the kernel picks a
// free port that getsockname then reports. The descriptor count and its description share one walk
// over /proc/self/fd, so they cover the same entries.
sockaddr_in loopbackAny()
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

BlackHole::BlackHole()
{
    mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopbackAny();
    socklen_t length = sizeof address;
    // getsockname overwrites address with the chosen port, and the filler connects to that same
    // address.
    if (::bind(mListener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(mListener, 0) != 0 ||
        ::getsockname(mListener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("BlackHole: cannot listen");
    mPort = ntohs(address.sin_port);
    // The one connection a backlog of 0 takes, never accepted.
    mFiller = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ::connect(mFiller, reinterpret_cast<sockaddr *>(&address), length);
    // A nonblocking connect is over when its socket turns writable. Waiting for it ensures the
    // queue is taken before a test uses the port.
    pollfd pfd{mFiller, POLLOUT, 0};
    if (::poll(&pfd, 1, 5000) != 1)
        throw std::runtime_error("BlackHole: the filler connection did not complete");
}

BlackHole::~BlackHole()
{
    ::close(mFiller);
    ::close(mListener);
}

std::string BlackHole::address(const char *scheme) const
{
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(mPort);
}

std::string closedPortAddress(const char *scheme)
{
    // Bound but never set to listen, then closed, so the port number is known and nothing answers
    // there.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopbackAny();
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

namespace {

template <typename Each> void forEachDescriptor(Each each)
{
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return;
    // opendir itself holds a descriptor that shows up in the listing; it is skipped so that the
    // walk does not count itself.
    const int own = dirfd(dir);
    while (const dirent *entry = readdir(dir))
        if (entry->d_name[0] != '.' && std::stoi(entry->d_name) != own)
            each(entry->d_name);
    closedir(dir);
}

} // namespace

int openDescriptors()
{
    int count = 0;
    forEachDescriptor([&](const char *) { ++count; });
    return count;
}

std::string describeDescriptors()
{
    std::string text;
    forEachDescriptor([&](const char *name) {
        // readlink writes no terminator; the zeroed buffer and the size less one supply it. A
        // longer target is cut at 255 characters.
        char target[256] = {};
        const std::string path = std::string("/proc/self/fd/") + name;
        [[maybe_unused]] const auto n = ::readlink(path.c_str(), target, sizeof target - 1);
        text += std::string(name) + "=" + target + " ";
    });
    return text;
}

} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/PtyPair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace Project2::Test {

namespace {

// Gives tests a serial line without hardware: the code under test opens the slave by its path
// while the test reads and writes the master. Failed system calls end up here as exceptions built
// from errno, so nothing may run between the failing call and this one.
[[noreturn]] void fail(const char *what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Raw mode lets binary frames through unchanged; otherwise the terminal would echo input, turn
// 0x0D into 0x0A and treat 0x03 as an interrupt.
void makeRaw(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) < 0)
        fail("tcgetattr");
    ::cfmakeraw(&t);
    if (::tcsetattr(fd, TCSANOW, &t) < 0)
        fail("tcsetattr");
}

} // namespace

PtyPair::PtyPair()
{
    mMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (mMaster < 0)
        fail("posix_openpt");
    char name[128];
    if (::grantpt(mMaster) < 0 || ::unlockpt(mMaster) < 0 ||
        ::ptsname_r(mMaster, name, sizeof name) != 0)
        fail("pty setup");
    mSlavePath = name;
    // Held open so that the master does not report a hangup before a peer opens the slave or after
    // it closes it.
    mSlaveKeepAlive = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (mSlaveKeepAlive < 0)
        fail("open pty slave");
    makeRaw(mSlaveKeepAlive);
    makeRaw(mMaster);
}

PtyPair::~PtyPair()
{
    closeMaster();
    if (mSlaveKeepAlive >= 0)
        ::close(mSlaveKeepAlive);
}

void PtyPair::closeMaster()
{
    if (mMaster >= 0)
        ::close(mMaster);
    // Makes a second call harmless, as when the destructor follows an explicit close.
    mMaster = -1;
}

void PtyPair::write(std::span<const std::uint8_t> bytes) const
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(mMaster, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("write to pty master");
        // A write may be partial: if 5 of 8 bytes go out, the next round sends the other 3.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

// Waits up to timeout for the first bytes, then up to gap after each chunk; silence ends the
// frame. An empty result means that nothing was read.
std::vector<std::uint8_t> PtyPair::readFrame(std::chrono::milliseconds timeout,
                                             std::chrono::milliseconds gap) const
{
    std::vector<std::uint8_t> frame;
    pollfd p{mMaster, POLLIN, 0};
    int wait = static_cast<int>(timeout.count());
    while (::poll(&p, 1, wait) > 0 && (p.revents & POLLIN)) {
        std::uint8_t chunk[512];
        const ssize_t n = ::read(mMaster, chunk, sizeof chunk);
        if (n <= 0)
            break;
        frame.insert(frame.end(), chunk, chunk + n);
        wait = static_cast<int>(gap.count());
    }
    return frame;
}

} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/SuperPassword.h"

#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "model/SuperServicePassword.h"

#include <cerrno>
#include <cstdint>
#include <functional>
#include <ostream>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

namespace Project2::Cli {

namespace {

// Longer lines are read to their end but cannot be the password.
constexpr std::size_t MaxPasswordBytes = 1024;

// Echo off on a terminal for as long as it lives.
class NoEcho
{
public:
    explicit NoEcho(int fd)
        : mFd(fd)
    {
        mActive = tcgetattr(mFd, &mSaved) == 0;
        if (!mActive)
            return;
        termios quiet = mSaved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(mFd, TCSAFLUSH, &quiet);
    }
    ~NoEcho()
    {
        if (mActive)
            tcsetattr(mFd, TCSAFLUSH, &mSaved);
    }
    NoEcho(const NoEcho &) = delete;
    NoEcho &operator=(const NoEcho &) = delete;

private:
    int mFd;
    termios mSaved{};
    bool mActive = false;
};

// An eventfd that becomes readable when stop is requested, so that a poll() on standard input
// wakes up for it.
class StopWakeUp
{
public:
    explicit StopWakeUp(const std::stop_token &stop)
        : mFd{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)}
        , mCallback(stop, [this] {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(mFd.fd, &one, sizeof one);
        })
    {}
    StopWakeUp(const StopWakeUp &) = delete;
    StopWakeUp &operator=(const StopWakeUp &) = delete;

    int fd() const { return mFd.fd; }

private:
    struct OwnedFd
    {
        int fd;
        ~OwnedFd()
        {
            if (fd >= 0)
                ::close(fd);
        }
    };
    // Declared before the callback, so destroyed after it: a stop arriving on the signal
    // thread while the prompt ends has finished its write before the descriptor is closed,
    // and never writes into a number that another open() has been given meanwhile.
    OwnedFd mFd;
    std::stop_callback<std::function<void()>> mCallback;
};

// One line from `fd`, without its end; nothing when stop came first. End of input or a read
// error ends the line where it is.
std::optional<std::string> readLine(int fd, const std::stop_token &stop)
{
    const StopWakeUp wake(stop);
    std::string line;
    while (!stop.stop_requested()) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake.fd(), POLLIN, 0}};
        const int ready = ::poll(fds, wake.fd() >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || stop.stop_requested())
            break;
        if (fds[0].revents == 0)
            continue;
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0 || c == '\n')
            return line;
        if (line.size() <= MaxPasswordBytes)
            line.push_back(c);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ReadSuperPassword(int fd, std::ostream &prompt, std::stop_token stop)
{
    const bool terminal = isatty(fd) == 1;
    std::optional<std::string> line;
    if (terminal) {
        prompt << "Super-service password: " << std::flush;
        const NoEcho quiet(fd);
        line = readLine(fd, stop);
        prompt << "\n";
    } else {
        line = readLine(fd, stop);
    }
    if (line && !line->empty() && line->back() == '\r')
        line->pop_back();
    return line;
}

int AskSuperServicePassword(CommandContext &c)
{
    const std::optional<std::string> password = ReadSuperPassword(c.in, c.err, c.stop);
    if (!password) {
        c.err << "vexo-cli: interrupted at the password; nothing was sent\n";
        return ExitInterrupted;
    }
    if (!IsSuperServicePassword(*password)) {
        c.err << "vexo-cli: wrong super-service password; nothing was sent\n";
        return ExitLevel;
    }
    return ExitOk;
}

} // namespace Project2::Cli

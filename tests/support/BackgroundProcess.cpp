// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/BackgroundProcess.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts a child program with its output going to a log file, and tracks it until it has been
// reaped. running(), wait() and stop() all learn of its end through reap(), which records the exit
// status once and sets mExited; after that the pid is neither waited for nor signalled again. Two
// helpers find a free loopback port and probe whether a server accepts connections there.
extern char **environ;

namespace Project2::Test {

BackgroundProcess::BackgroundProcess(std::vector<std::string> args, std::string logPath,
                                     const std::vector<std::string> &environment)
    : mLogPath(std::move(logPath))
{
    // O_CLOEXEC closes this descriptor at exec, while the copies dup2() makes on standard output
    // and error stay open.
    const int log = ::open(mLogPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0)
        throw std::runtime_error("BackgroundProcess: cannot open " + mLogPath + ": " +
                                 std::strerror(errno));
    // Both pointer arrays are built before fork(), since allocating memory in the child could
    // deadlock on a lock another thread held. They point into args and extra, which must stay
    // unchanged until then.
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> extra = environment;
    std::vector<char *> envp;
    for (char **e = environ; *e; ++e)
        envp.push_back(*e);
    for (auto &e : extra)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t parent = ::getpid();
    mPid = ::fork();
    if (mPid == 0) {
        // Only async-signal-safe calls from here to exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl() took effect, no death signal would come; a changed
        // parent pid reveals that case.
        if (::getppid() != parent)
            ::_exit(127);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // close() may overwrite the errno that fork() left.
    const int error = errno;
    ::close(log);
    // Only a failed fork() throws here. A program that cannot be executed ends with status 127,
    // which shows up later through wait() or stop().
    if (mPid < 0)
        throw std::runtime_error("BackgroundProcess: cannot start " + args.at(0) + ": " +
                                 std::strerror(error));
}

BackgroundProcess::~BackgroundProcess()
{
    stop(std::chrono::seconds(3));
}

bool BackgroundProcess::running()
{
    return mPid > 0 && !mExited && !reap(std::chrono::milliseconds(0));
}

int BackgroundProcess::stop(std::chrono::milliseconds timeout)
{
    if (mPid <= 0 || mExited)
        return mExitStatus;
    // A process that has already ended is reaped first, so its own status is kept and no signal is
    // sent.
    if (!reap(std::chrono::milliseconds(0))) {
        ::kill(mPid, SIGTERM);
        if (!reap(timeout)) {
            ::kill(mPid, SIGKILL);
            reap(std::chrono::seconds(10));
        }
    }
    return mExitStatus;
}

void BackgroundProcess::signal(int signalNumber)
{
    // Once reaped, the pid may be given to an unrelated process, so it must not be signalled any
    // more.
    if (mPid > 0 && !mExited)
        ::kill(mPid, signalNumber);
}

int BackgroundProcess::wait(std::chrono::milliseconds timeout)
{
    if (mPid <= 0)
        return -1;
    return mExited || reap(timeout) ? mExitStatus : -1;
}

std::string BackgroundProcess::log() const
{
    std::ifstream file(mLogPath);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool BackgroundProcess::reap(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // Checked before the deadline, so a timeout of 0 still makes one full check without
        // sleeping.
        const pid_t r = ::waitpid(mPid, &status, WNOHANG);
        if (r == mPid) {
            mExited = true;
            // An exit code is kept as it is; death by SIGKILL (9) gives 128 + 9 = 137.
            mExitStatus = WIFEXITED(status)     ? WEXITSTATUS(status)
                          : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                                : 255;
            return true;
        }
        // There is no child left to wait for, so it counts as ended and mExitStatus keeps its
        // earlier value. EINTR only leads to another try.
        if (r < 0 && errno != EINTR) {
            mExited = true;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

int freeLoopbackPort()
{
    // The port is released again before returning, so nothing reserves it for the caller.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error(std::string("freeLoopbackPort: ") + std::strerror(errno));
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

bool acceptsConnections(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const sockaddr_in address = loopback(port);
    // This makes a real connection, which the server sees opened and closed at once.
    const bool ok =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace Project2::Test

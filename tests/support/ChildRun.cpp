// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/ChildRun.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Spawns a program with both output streams sent into one pipe, gathers the text until the pipe
// ends or time runs out, then reaps the child and turns its end into one number.
extern char **environ;

namespace Project2::Test {

ChildResult runChild(std::vector<std::string> args, std::chrono::seconds limit)
{
    using Clock = std::chrono::steady_clock;
    // Close-on-exec keeps both pipe ends out of the child; the copies that dup2 makes on 1 and 2
    // lack the flag and survive.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    ChildResult result;
    const auto start = Clock::now();
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent's write end has to be closed as well: a pipe reports its end only when no writer
    // is left.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawnp returns the error number itself, and the status stays -1.
    if (rc != 0) {
        ::close(fds[0]);
        result.output = args[0] + ": " + std::strerror(rc);
        return result;
    }
    const auto deadline = start + limit;
    for (;;) {
        // Worked out anew each round, so a child that keeps printing cannot stretch the limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd pfd{fds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&pfd, 1, static_cast<int>(left.count())) == 0) {
            ::kill(pid, SIGKILL);
            result.output += "\n(killed after " + std::to_string(limit.count()) + " s)";
            break;
        }
        char chunk[8192];
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.output.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // An exit with 3 gives 3; a child killed at the limit by SIGKILL, signal 9, gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Project2::Test {

// A program that runs beside a test (a broker, a subscriber, the agent), with its standard
// output and error appended to a log file the test reads. Stopped by its own pid: SIGTERM, then
// SIGKILL after a deadline; the destructor does that if the test did not. It dies with the test
// (PR_SET_PDEATHSIG), so nothing is left behind when a test aborts.
class BackgroundProcess
{
public:
    // `environment` ("NAME=value") is added to the test's own.
    BackgroundProcess(std::vector<std::string> args, std::string logPath,
                      const std::vector<std::string> &environment = {});
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess &) = delete;
    BackgroundProcess &operator=(const BackgroundProcess &) = delete;

    pid_t pid() const { return mPid; }
    bool running();
    // Returns the exit status (WEXITSTATUS, or 128 + signal number). Idempotent.
    int stop(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    void signal(int signalNumber);
    // Waits for the process to end by itself; the exit status, or -1 if it is still running.
    int wait(std::chrono::milliseconds timeout);
    // What the program has written so far.
    std::string log() const;

private:
    bool reap(std::chrono::milliseconds timeout);

    std::string mLogPath;
    pid_t mPid = -1;
    bool mExited = false;
    int mExitStatus = 0;
};

// A loopback TCP port that was free a moment ago, for a server the test starts.
int freeLoopbackPort();
// Whether something accepts connections at 127.0.0.1:port.
bool acceptsConnections(int port);

} // namespace Project2::Test

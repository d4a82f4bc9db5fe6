// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Project2::Test {

// The ballast simulator as a child process of a test.
//
//   SimProcess sim;                              // vexo-sim --pty <private dir>/port
//   SimProcess sim({"--speed", "50"});           // extra command-line options
//   client.SerialPort = sim.path();
//   EXPECT_EQ(sim.command("get 40001"), "ok 1");
//   EXPECT_EQ(sim.command("set 30004 -5"), "ok");
//
// The constructor creates a private temporary directory, starts the simulator with its standard
// input and output on pipes and returns once it has printed its ready line (it throws
// std::runtime_error if that does not come). command() sends one console line and returns the
// simulator's one reply line ("ok ..." or "error ..."), without its line end. The destructor
// stops the process by its own pid (SIGTERM, then SIGKILL after a deadline), reaps it and
// removes the directory. Standard error is inherited, so the simulator's messages appear in the
// test's log.
//
// The program defaults to the environment variable VEXO_SIM, or else to this build's simulator
// (tests that start it are registered with NEEDS_SIM, so that it is built first).
// How the simulated ballast is reached: its own pty, or a loopback TCP port as a gateway that
// passes RTU frames through (path() is then tcp://127.0.0.1:PORT) or speaks Modbus TCP
// (mbap://127.0.0.1:PORT).
enum class SimLine { Pty, Tcp, Mbap };

const char *simLineName(SimLine line); // "Pty", "Tcp", "Mbap"

class SimProcess
{
public:
    explicit SimProcess(std::vector<std::string> extraArgs = {},
                        std::string program = defaultProgram());
    // The simulator on `line`, with a port the system chooses for the network kinds.
    explicit SimProcess(SimLine line, std::vector<std::string> extraArgs = {},
                        std::string program = defaultProgram());

    // The simulator serving an existing terminal (`vexo-sim --port DEVICE`) instead of its own
    // pty; path() is then the device:
    //   SimProcess sim(SimProcess::OnPort{}, "/dev/pts/7", {"--baud", "19200"});
    struct OnPort
    {
    };
    SimProcess(OnPort, std::string device, std::vector<std::string> extraArgs = {},
               std::string program = defaultProgram());
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // The symlink that points at the pty's slave end: the "serial port" to open (or the device
    // given with OnPort, or the network address the simulator listens at).
    const std::string &path() const { return mLinkPath; }
    // The private directory, free for a test's own files.
    const std::string &directory() const { return mDirectory; }
    pid_t pid() const { return mPid; }

    // Sends one console command and waits for its reply line; throws std::runtime_error when
    // the simulator has gone or does not answer within the timeout.
    std::string command(const std::string &line,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // True while the process has not exited.
    bool running();
    // SIGTERM, then SIGKILL after the timeout; returns the exit status (WEXITSTATUS, or
    // 128 + signal number). Idempotent: later calls return the same status.
    int stop(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Sends a signal to the process, for tests of abrupt ends.
    void signal(int signalNumber);

private:
    static std::string defaultProgram() { return {}; }

    void start(std::vector<std::string> lineArgs, const std::vector<std::string> &extraArgs,
               std::string program);
    std::string readLine(std::chrono::milliseconds timeout);
    void writeAll(const std::string &text);
    bool reap(std::chrono::milliseconds timeout);
    void cleanUp();

    std::string mDirectory;
    std::string mLinkPath;
    pid_t mPid = -1;
    int mStdin = -1;
    int mStdout = -1;
    std::string mBuffered; // bytes read past the last returned line
    bool mExited = false;
    int mExitStatus = 0;
};

} // namespace Project2::Test

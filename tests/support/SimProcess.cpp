// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/SimProcess.h"

#include "tests/support/BuildPaths.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts the simulator as a child, talks to it in text lines over two pipes and ends it again. The
// constructors choose the line arguments and hand over to start(), which forks, execs and reads
// output until the ready line comes. Afterwards command() pairs writeAll() with readLine(), while
// running() and stop() learn of the exit through reap(), which records it in mExited and
// mExitStatus. mExited guards mPid: once the child is reaped, its number may belong to another
// process. Nothing here is locked, so one thread at a time may use an object.
extern char **environ;

namespace Project2::Test {

namespace {

constexpr std::string_view ReadyPrefix = "vexo-sim: ready on ";
constexpr std::chrono::milliseconds ReadyTimeout{15000};

std::string makePrivateDirectory()
{
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vexo-sim-XXXXXX";
    // mkdtemp() replaces the six X in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("SimProcess: mkdtemp failed: " + std::string(strerror(errno)));
    return pattern;
}

struct Pipe
{
    int read = -1;
    int write = -1;
    Pipe()
    {
        int fds[2];
        // Close-on-exec keeps the parent's pipe ends out of the simulator. The copies dup2() makes
        // on descriptors 0 and 1 do not carry the flag and survive the exec.
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("SimProcess: pipe failed: " + std::string(strerror(errno)));
        read = fds[0];
        write = fds[1];
    }
};

int remainingMs(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

} // namespace

SimProcess::SimProcess(std::vector<std::string> extraArgs, std::string program)
{
    mDirectory = makePrivateDirectory();
    mLinkPath = mDirectory + "/port";
    start({"--pty", mLinkPath}, extraArgs, std::move(program));
}

const char *simLineName(SimLine line)
{
    switch (line) {
    case SimLine::Pty:
        return "Pty";
    case SimLine::Tcp:
        return "Tcp";
    case SimLine::Mbap:
        return "Mbap";
    }
    return "?";
}

SimProcess::SimProcess(SimLine line, std::vector<std::string> extraArgs, std::string program)
{
    mDirectory = makePrivateDirectory();
    // The network kinds leave mLinkPath empty, which tells start() to take it from the ready line.
    if (line == SimLine::Pty) {
        mLinkPath = mDirectory + "/port";
        start({"--pty", mLinkPath}, extraArgs, std::move(program));
        return;
    }
    // The ready line names the address with the port the system chose.
    std::vector<std::string> lineArgs{"--listen", "127.0.0.1:0"};
    if (line == SimLine::Mbap)
        lineArgs.push_back("--mbap");
    start(lineArgs, extraArgs, std::move(program));
}

SimProcess::SimProcess(OnPort, std::string device, std::vector<std::string> extraArgs,
                       std::string program)
{
    mDirectory = makePrivateDirectory();
    // Set before start(), so the ready line does not replace it.
    mLinkPath = device;
    start({"--port", device}, extraArgs, std::move(program));
}

void SimProcess::start(std::vector<std::string> lineArgs, const std::vector<std::string> &extraArgs,
                       std::string program)
{
    if (program.empty()) {
        // An empty VEXO_SIM still counts as set and ends in the error below, not in the built
        // simulator.
        const char *fromEnv = std::getenv("VEXO_SIM");
        program = fromEnv ? fromEnv : simProgram();
    }
    if (program.empty()) {
        // The destructor does not run when a constructor throws, so the directory has to be
        // removed here.
        cleanUp();
        throw std::runtime_error("SimProcess: no simulator program (this build makes none; "
                                 "set VEXO_SIM)");
    }

    // A simulator that died between two commands must fail the test, not kill it.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> args{program};
    args.insert(args.end(), lineArgs.begin(), lineArgs.end());
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // The pointers refer into args, which must not change from here on. Both vectors are built
    // before the fork because allocating memory in the child is not async-signal-safe.
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    Pipe in;
    Pipe out;
    // Taken before the fork: if the parent dies before prctl() takes effect, no signal comes, but
    // getppid() then differs from this value and the child leaves. Linux ties the death signal to
    // the forking thread, so that thread must outlive the simulator.
    const pid_t parent = ::getpid();
    mPid = ::fork();
    if (mPid == 0) {
        // The simulator goes with the test, also when a sanitizer aborts it: a simulator left
        // behind keeps ctest's output pipe open, and the finding would end as a bare timeout.
        // Only async-signal-safe calls from here to exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(in.read, STDIN_FILENO);
        ::dup2(out.write, STDOUT_FILENO);
        ::execve(program.c_str(), argv.data(), environ);
        ::_exit(127);
    }
    // Saved first, since the closes may change errno. The parent must give up the child's ends:
    // while it held out.write, readLine() would not see end-of-file after the simulator's death.
    const int rc = mPid < 0 ? errno : 0;
    ::close(in.read);
    ::close(out.write);
    mStdin = in.write;
    mStdout = out.read;
    if (rc != 0) {
        mPid = -1;
        cleanUp();
        throw std::runtime_error("SimProcess: cannot start " + program + ": " + strerror(rc));
    }

    // One deadline covers all lines up to the ready line, so chatter beforehand does not extend
    // the wait. A failed exec shows up here too, as closed output.
    const auto deadline = std::chrono::steady_clock::now() + ReadyTimeout;
    for (;;) {
        std::string line;
        try {
            line = readLine(std::chrono::milliseconds(remainingMs(deadline)));
        } catch (const std::runtime_error &e) {
            stop(std::chrono::seconds(2));
            cleanUp();
            throw std::runtime_error(std::string("SimProcess: no ready line: ") + e.what());
        }
        // Lines without the prefix are dropped. What follows its 19 characters is the address.
        if (line.rfind(ReadyPrefix, 0) == 0) {
            if (mLinkPath.empty())
                mLinkPath = line.substr(ReadyPrefix.size());
            break;
        }
    }
}

SimProcess::~SimProcess()
{
    // The process goes first, so that it cannot use the directory while that is being removed.
    stop(std::chrono::seconds(3));
    cleanUp();
}

std::string SimProcess::command(const std::string &line, std::chrono::milliseconds timeout)
{
    if (mExited || !running())
        throw std::runtime_error("SimProcess: the simulator has exited (status " +
                                 std::to_string(mExitStatus) + ")");
    writeAll(line + "\n");
    return readLine(timeout);
}

bool SimProcess::running()
{
    if (mPid <= 0 || mExited)
        return false;
    return !reap(std::chrono::milliseconds(0));
}

int SimProcess::stop(std::chrono::milliseconds timeout)
{
    if (mPid <= 0 || mExited)
        return mExitStatus;
    // Looks for an earlier exit before signalling, so a simulator that ended by itself keeps its
    // own status.
    if (!reap(std::chrono::milliseconds(0))) {
        ::kill(mPid, SIGTERM);
        if (!reap(timeout)) {
            ::kill(mPid, SIGKILL);
            reap(std::chrono::seconds(10));
        }
    }
    return mExitStatus;
}

void SimProcess::signal(int signalNumber)
{
    if (mPid > 0 && !mExited)
        ::kill(mPid, signalNumber);
}

// Polls with WNOHANG, because waitpid() has no timeout. True means there is no child left to wait
// for. Callers check mPid first, as waitpid(-1) would collect any child of the test.
bool SimProcess::reap(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(mPid, &status, WNOHANG);
        if (r == mPid) {
            mExited = true;
            // A normal exit gives its own code; death by SIGKILL (9) gives 128 + 9 = 137.
            mExitStatus = WIFEXITED(status)     ? WEXITSTATUS(status)
                          : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                                : 255;
            return true;
        }
        if (r < 0 && errno != EINTR) {
            mExited = true; // not our child any more: nothing left to wait for
            return true;
        }
        // Tested after waitpid(), so a timeout of 0 still looks once; running() relies on that.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string SimProcess::readLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The buffer comes before the pipe: if one read brought "ok 1\nok 2\n", this call returns
        // "ok 1" and the next returns "ok 2" without polling.
        const auto end = mBuffered.find('\n');
        if (end != std::string::npos) {
            std::string line = mBuffered.substr(0, end);
            mBuffered.erase(0, end + 1);
            return line;
        }
        pollfd pfd{mStdout, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            throw std::runtime_error("SimProcess: no reply line within " +
                                     std::to_string(timeout.count()) + " ms");
        char chunk[4096];
        const ssize_t n = ::read(mStdout, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("SimProcess: the simulator closed its output");
        mBuffered.append(chunk, static_cast<std::size_t>(n));
    }
}

void SimProcess::writeAll(const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // A pipe may take part of the text, so the loop goes on from done. With SIGPIPE ignored, a
        // dead reader gives EPIPE and thus an exception.
        const ssize_t n = ::write(mStdin, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("SimProcess: cannot write to the simulator: " +
                                     std::string(strerror(errno)));
        done += static_cast<std::size_t>(n);
    }
}

void SimProcess::cleanUp()
{
    if (mStdin >= 0)
        ::close(mStdin);
    if (mStdout >= 0)
        ::close(mStdout);
    // Reset so that a second call closes nothing.
    mStdin = mStdout = -1;
    if (!mDirectory.empty()) {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(mDirectory, ignored);
        mDirectory.clear();
    }
}

} // namespace Project2::Test

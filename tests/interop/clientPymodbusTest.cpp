// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The client against a Modbus slave we did not write: pymodbus, run as a child process on one
// pty, while the client opens a second pty whose master the test bridges to the first.
#include "link/ModbusClient.h"
#include "tests/support/PtyPair.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace Project2::Test {
namespace {

using Kind = ModbusError::Kind;
using namespace std::chrono_literals;

// Puts ModbusClient through reads, a write and a refused read, and checks the answers against the
// values expected in the slave. A request leaves through the client's pty, is copied by the bridge
// thread from that pty's master to the other master, and comes out at the Python process; the
// reply takes the same way back. The order of the objects in the test matters: they are destroyed
// in reverse, so the child is ended before the bridge stops, and the ptys outlive the bridge that
// uses their masters.
constexpr int Unit = 7;

// Copies bytes both ways between two pty masters, as a null-modem cable would.
class Bridge
{
public:
    // Borrows the masters without owning them. mThread is declared last so that the three
    // descriptors are set before run() starts to read them.
    Bridge(const PtyPair &a, const PtyPair &b)
        : mA(a.master())
        , mB(b.master())
        , mStop(::eventfd(0, EFD_CLOEXEC))
        , mThread([this] { run(); })
    {}
    ~Bridge()
    {
        // An eventfd takes an eight-byte integer. The nonzero value makes mStop readable, which
        // wakes the poll without a timeout in run(); otherwise join() could wait forever.
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(mStop, &one, sizeof one);
        mThread.join();
        ::close(mStop);
    }

private:
    void run()
    {
        pollfd fds[3] = {{mStop, POLLIN, 0}, {mA, POLLIN, 0}, {mB, POLLIN, 0}};
        while (::poll(fds, 3, -1) > 0 && !fds[0].revents) {
            if (!copy(fds[1], mB) || !copy(fds[2], mA))
                return;
        }
    }
    // False ends the bridge: an error event, a failed or empty read, or a write that took fewer
    // bytes than were read.
    static bool copy(const pollfd &from, int to)
    {
        if (!(from.revents & POLLIN))
            return !(from.revents & (POLLERR | POLLNVAL));
        std::uint8_t chunk[512];
        const ssize_t n = ::read(from.fd, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        return ::write(to, chunk, static_cast<std::size_t>(n)) == n;
    }

    int mA;
    int mB;
    int mStop;
    std::thread mThread;
};

class ChildProcess
{
public:
    explicit ChildProcess(std::vector<std::string> argv)
    {
        // Built before the fork because the bridge thread is already running: the child of a
        // threaded process should not allocate memory, so it calls just execv and _exit. The
        // pointers refer to argv's own strings.
        std::vector<char *> args;
        for (std::string &a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        mPid = ::fork();
        if (mPid < 0)
            throw std::runtime_error("fork failed");
        // execv returns only on failure. _exit then leaves without running the exit handlers and
        // stream flushes inherited from the test.
        if (mPid == 0) {
            ::execv(args[0], args.data());
            ::_exit(127);
        }
    }
    ~ChildProcess()
    {
        ::kill(mPid, SIGTERM);
        // SIGTERM gets three seconds to work; SIGKILL cannot be ignored, so the wait after it may
        // block.
        if (!waitUntil([&] { return ::waitpid(mPid, nullptr, WNOHANG) == mPid; }, 3s)) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
        }
    }
    bool running() const
    {
        int status;
        return ::waitpid(mPid, &status, WNOHANG) == 0;
    }

private:
    pid_t mPid = -1;
};

TEST(ClientInterop, TalksToPymodbus)
{
    const char *script = std::getenv("VEXO_PYMODBUS_SLAVE");
    ASSERT_NE(script, nullptr) << "VEXO_PYMODBUS_SLAVE is not set";
    PtyPair clientSide;
    PtyPair slaveSide;
    Bridge bridge(clientSide, slaveSide);
    ChildProcess slave({"/usr/bin/python3", script, slaveSide.slavePath(), std::to_string(Unit)});

    ModbusClient client;
    client.SerialPort = clientSide.slavePath();
    client.Baudrate = 38400;
    client.UnitIdentifier = Unit;
    client.ConnectionTimeout = 250;
    client.NumberOfRetries = 0;
    client.Connect();

    // The interpreter needs a moment to start; requests sent meanwhile may be lost or answered
    // late, which the client must survive.
    std::vector<int> holding;
    ASSERT_TRUE(waitUntil(
        [&] {
            try {
                holding = client.ReadHoldingRegisters(0, 46);
                return true;
            } catch (const ModbusError &) {
                // A dead slave also ends the wait, at once instead of after 20 s; the assertion
                // below tells the two outcomes apart.
                return !slave.running();
            }
        },
        20s, 50ms));
    ASSERT_TRUE(slave.running())
        << "pymodbus slave exited: the test named deps (scripts/deps --check) names a missing "
           "package";
    ASSERT_EQ(holding.size(), 46u);
    for (int a = 0; a < 46; ++a)
        EXPECT_EQ(holding[a], 1000 + a);

    std::vector<int> expectedInput;
    for (int a = 64; a < 80; ++a)
        expectedInput.push_back(2000 + a);
    EXPECT_EQ(client.ReadInputRegisters(64, 16), expectedInput);

    // 0xBEEF is 48879, above 32767, so a client that sign-extended registers would return -16657
    // here.
    client.WriteSingleRegister(5, 0xBEEF);
    EXPECT_EQ(client.ReadHoldingRegisters(5, 1), std::vector<int>{0xBEEF});

    // Registers 98 to 107 are asked for. Exception code 2 is Modbus's illegal data address, so the
    // refusal must come from the slave and not from a timeout.
    try {
        client.ReadHoldingRegisters(98, 10);
        ADD_FAILURE() << "a read beyond the slave's registers succeeded";
    } catch (const ModbusError &e) {
        EXPECT_EQ(e.kind(), Kind::Exception) << e.what();
        EXPECT_EQ(e.exceptionCode(), 2);
    }
}

} // namespace
} // namespace Project2::Test

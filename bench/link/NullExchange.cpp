#include "bench/link/NullExchange.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace Project2::Bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t InputKind = 4;
constexpr std::uint8_t HoldingKind = 3;
constexpr std::uint8_t QuitKind = 0;

Clock::duration fromMs(double ms)
{
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(ms));
}

timespec timeoutUntil(Clock::time_point deadline)
{
    const auto left = std::max(Clock::duration::zero(), deadline - Clock::now());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// As the client and the simulator sleep: a timed ppoll.
void sleepUntil(Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        const timespec timeout = timeoutUntil(deadline);
        ::ppoll(nullptr, 0, &timeout, nullptr);
    }
}

bool waitReadable(int fd, Clock::time_point deadline)
{
    pollfd pfd{fd, POLLIN, 0};
    for (;;) {
        const timespec timeout = timeoutUntil(deadline);
        const int ready = ::ppoll(&pfd, 1, &timeout, nullptr);
        if (ready > 0)
            return true;
        if (ready == 0 || (ready < 0 && errno != EINTR))
            return false;
    }
}

void makeRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
}

std::size_t replyBytesFor(std::uint8_t kind)
{
    return readReplyBytes(kind == InputKind ? 42 : 46);
}

// The slave's side, in the child: it answers every request at the moment a real line would
// deliver the reply's last byte, counted from when it noticed the request, as the simulator does.
[[noreturn]] void serveNullSlave(int fd, const WireTime &line)
{
    std::uint8_t request[64];
    const std::vector<std::uint8_t> reply(readReplyBytes(46), 0);
    for (;;) {
        if (!waitReadable(fd, Clock::now() + std::chrono::seconds(30)))
            _exit(1);
        const auto noticed = Clock::now();
        const ssize_t n = ::read(fd, request, sizeof request);
        if (n <= 0 || request[0] == QuitKind)
            _exit(0);
        const std::size_t replyBytes = replyBytesFor(request[0]);
        sleepUntil(noticed + fromMs(line.framesMs(static_cast<std::size_t>(n)) + line.gapMs() +
                                    line.framesMs(replyBytes)));
        if (::write(fd, reply.data(), replyBytes) != static_cast<ssize_t>(replyBytes))
            _exit(1);
    }
}

struct PtyEnds
{
    int master = -1;
    int slave = -1;
};

PtyEnds openPty()
{
    PtyEnds ends;
    ends.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char path[128];
    if (ends.master < 0 || ::grantpt(ends.master) != 0 || ::unlockpt(ends.master) != 0 ||
        ::ptsname_r(ends.master, path, sizeof path) != 0)
        throw std::runtime_error(std::string("no pseudo-terminal: ") + std::strerror(errno));
    ends.slave = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (ends.slave < 0)
        throw std::runtime_error(std::string("cannot open ") + path + ": " + std::strerror(errno));
    makeRaw(ends.master);
    makeRaw(ends.slave);
    return ends;
}

// One request and its reply, from the master's side; the time includes the t3.5 of silence
// before the request, as our reads do.
double exchange(int fd, const WireTime &line, std::uint8_t kind, Clock::time_point &lastActivity)
{
    const auto start = Clock::now();
    sleepUntil(lastActivity + fromMs(line.gapMs()));
    std::uint8_t request[ReadRequestBytes] = {kind};
    if (::write(fd, request, sizeof request) != static_cast<ssize_t>(sizeof request))
        throw std::runtime_error("null master: write failed");
    const std::size_t expected = replyBytesFor(kind);
    std::size_t received = 0;
    std::uint8_t buffer[256];
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (received < expected) {
        if (!waitReadable(fd, deadline))
            throw std::runtime_error("null slave did not answer");
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            received += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw std::runtime_error("null master: read failed");
    }
    lastActivity = Clock::now();
    return std::chrono::duration<double, std::milli>(lastActivity - start).count();
}

} // namespace

ReadSamples measureNullExchanges(const WireTime &line, int repetitions)
{
    const PtyEnds pty = openPty();
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
        ::close(pty.slave);
        serveNullSlave(pty.master, line);
    }
    ::close(pty.master);

    ReadSamples samples;
    try {
        auto lastActivity = Clock::now();
        exchange(pty.slave, line, InputKind, lastActivity); // the first one wakes everything up
        for (int i = 0; i < repetitions; ++i) {
            samples.inputMs.push_back(exchange(pty.slave, line, InputKind, lastActivity));
            samples.holdingMs.push_back(exchange(pty.slave, line, HoldingKind, lastActivity));
        }
    } catch (const std::exception &e) {
        samples.error = e.what();
    }
    const std::uint8_t quit = QuitKind;
    [[maybe_unused]] const auto ignored = ::write(pty.slave, &quit, 1);
    ::close(pty.slave);
    int status = 0;
    if (::waitpid(child, &status, 0) < 0 || !WIFEXITED(status))
        ::kill(child, SIGKILL);
    return samples;
}

} // namespace Project2::Bench

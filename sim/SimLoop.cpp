// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/SimLoop.h"

#include "link/MbapCodec.h"
#include "link/PreciseTimers.h"
#include "link/RtuCodec.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <poll.h>
#include <span>
#include <stdexcept>
#include <sys/signalfd.h>
#include <unistd.h>

namespace Project2::Sim {

namespace {

// The model's clock moves at least this often, so states and counters advance smoothly.
constexpr std::chrono::milliseconds TickPeriod{20};
// Longer than any legal frame; what is beyond is noise and ends as a broken frame.
constexpr std::size_t FrameLimit = 512;
constexpr std::size_t ConsoleLineLimit = 4096;

void say(const std::string &line)
{
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

timespec toTimespec(std::chrono::nanoseconds d)
{
    if (d.count() < 0)
        d = std::chrono::nanoseconds(0);
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(d.count() / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(d.count() % 1'000'000'000);
    return ts;
}

} // namespace

SimLoop::SimLoop(Settings settings, BallastLine &ballasts, LineEndpoint &line)
    : mSettings(settings)
    , mBallasts(ballasts)
    , mLine(line)
    , mConsole(ballasts, this)
{
    mLastTick = Clock::now();
}

SimLoop::Clock::duration SimLoop::gap() const
{
    const SlaveLine &l = mBallasts.settings();
    return Rtu::interFrameGap(l.baud, l.bitsPerCharacter());
}

SimLoop::Clock::duration SimLoop::wireTime(std::size_t bytes) const
{
    const SlaveLine &l = mBallasts.settings();
    return Rtu::characterTime(l.baud, l.bitsPerCharacter()) * static_cast<long>(bytes);
}

SimLoop::Clock::time_point SimLoop::nextDeadline(Clock::time_point now) const
{
    Clock::time_point next = now + TickPeriod;
    if (!mFrame.empty() && !mLine.mbap())
        next = std::min(next, mLastByte + gap());
    if (!mOutgoing.empty())
        next = std::min(next, mOutgoing.front().due);
    if (mUnplugged)
        next = std::min(next, mPlugBackAt);
    return next;
}

sigset_t SimLoop::stopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    return signals;
}

void SimLoop::holdStopSignals()
{
    const sigset_t signals = stopSignals();
    sigprocmask(SIG_BLOCK, &signals, nullptr);
}

int SimLoop::run()
{
    holdStopSignals();
    const sigset_t signals = stopSignals();
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalFd < 0) {
        std::fprintf(stderr, "vexo-sim: signalfd: %s\n", std::strerror(errno));
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);
    // A ballast answers on time to the character; so does the simulator.
    usePreciseTimersOnThisThread();

    while (!mQuit) {
        pollfd fds[4];
        nfds_t count = 0;
        fds[count++] = {signalFd, POLLIN, 0};
        const int listenIndex = mLine.listenFd() >= 0 ? static_cast<int>(count) : -1;
        if (listenIndex >= 0)
            fds[count++] = {mLine.listenFd(), POLLIN, 0};
        const int lineIndex = mLine.fd() >= 0 ? static_cast<int>(count) : -1;
        if (lineIndex >= 0)
            fds[count++] = {mLine.fd(), POLLIN, 0};
        const int stdinIndex = mStdinOpen ? static_cast<int>(count) : -1;
        if (stdinIndex >= 0)
            fds[count++] = {STDIN_FILENO, POLLIN, 0};

        const Clock::time_point before = Clock::now();
        const timespec timeout = toTimespec(nextDeadline(before) - before);
        const int ready = ppoll(fds, count, &timeout, nullptr);
        if (ready < 0 && errno != EINTR) {
            std::fprintf(stderr, "vexo-sim: poll: %s\n", std::strerror(errno));
            mExitStatus = 1;
            break;
        }
        const Clock::time_point now = Clock::now();
        tick(now);

        if (ready > 0 && (fds[0].revents & POLLIN)) {
            signalfd_siginfo info{};
            if (::read(signalFd, &info, sizeof info) > 0)
                mQuit = true;
        }
        if (ready > 0 && lineIndex >= 0 && fds[lineIndex].revents != 0)
            readLine(now);
        if (ready > 0 && listenIndex >= 0 && fds[listenIndex].revents != 0)
            acceptMaster();
        if (mLine.mbap())
            takeMbapRequests(now);
        else
            endFrameIfSilent(now);
        sendDue(now);
        followLineSettings();
        reportCollision();
        plugBackIfDue(now);
        if (ready > 0 && stdinIndex >= 0 && fds[stdinIndex].revents != 0)
            readConsole();
    }
    ::close(signalFd);

    std::fprintf(stderr,
                 "vexo-sim: stopped after %llu requests, %llu replies, %llu gap violations\n",
                 static_cast<unsigned long long>(mBallasts.requests()),
                 static_cast<unsigned long long>(mBallasts.replies()),
                 static_cast<unsigned long long>(mBallasts.stats().gapViolations));
    return mExitStatus;
}

void SimLoop::tick(Clock::time_point now)
{
    const std::chrono::duration<double> elapsed = now - mLastTick;
    mLastTick = now;
    mBallasts.advance(elapsed.count() * mSettings.speed);
}

void SimLoop::readLine(Clock::time_point now)
{
    std::uint8_t chunk[1024];
    for (;;) {
        const ssize_t n = ::read(mLine.fd(), chunk, sizeof chunk);
        if (n > 0 && !mLine.hearsMaster())
            continue; // a master at other settings: on a real line this is garbage
        if (n > 0) {
            if (mFrame.empty() && !mFrameOverflow) {
                mFirstByte = now;
                // A master must leave t3.5 of silence after a reply before it talks again; on a
                // half-duplex bus it would otherwise collide with the reply's end.
                if (mLine.keepsLinePace() && talksOverReply(now))
                    mBallasts.noteGapViolation();
            }
            const std::size_t room = FrameLimit - std::min(FrameLimit, mFrame.size());
            const std::size_t take = std::min(room, static_cast<std::size_t>(n));
            mFrame.insert(mFrame.end(), chunk, chunk + take);
            if (take < static_cast<std::size_t>(n))
                mFrameOverflow = true;
            mLastByte = now;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (mLine.masterLeft()) { // a network master went away; the next one may come
            dropLineState();
            return;
        }
        // End of file or an error: the port itself has gone (a USB adapter pulled out).
        std::fprintf(stderr, "vexo-sim: the line %s failed: %s\n", mLine.name().c_str(),
                     n == 0 ? "end of file" : std::strerror(errno));
        mExitStatus = 1;
        mQuit = true;
        return;
    }
}

bool SimLoop::talksOverReply(Clock::time_point now) const
{
    if (now < mLastReplyEnd + gap())
        return true;
    // With line timing a reply is on the wire for its wire time before it is written out.
    return mSettings.lineTiming && !mOutgoing.empty() &&
           now >= mOutgoing.front().due - wireTime(mOutgoing.front().bytes.size());
}

void SimLoop::endFrameIfSilent(Clock::time_point now)
{
    if ((mFrame.empty() && !mFrameOverflow) || now < mLastByte + gap())
        return;
    const Clock::time_point requestEnd = requestEndOnLine(mFrame.size());
    if (mFrameOverflow) {
        // Too long for any frame: a broken one, as the CRC would say of it too.
        mBallasts.noteBrokenFrame();
        mFrame.clear();
        mFrameOverflow = false;
        return;
    }
    const std::vector<std::uint8_t> frame = std::move(mFrame);
    mFrame.clear();
    answer(frame, requestEnd, now, 0);
}

// Modbus TCP: a request is whole when its header says so, however the bytes came. Bytes that
// start no frame are dropped one at a time until a frame can start again.
void SimLoop::takeMbapRequests(Clock::time_point now)
{
    std::size_t used = 0;
    while (used < mFrame.size()) {
        const auto rest = std::span<const std::uint8_t>(mFrame).subspan(used);
        const Mbap::Scan scan = Mbap::scan(rest);
        if (scan.result == Mbap::Scan::Result::NeedMore)
            break;
        if (scan.result == Mbap::Scan::Result::Bad) {
            ++used;
            continue;
        }
        const auto adu = rest.first(scan.length);
        const std::vector<std::uint8_t> rtu = Mbap::toRtu(adu);
        answer(rtu, requestEndOnLine(rtu.size()), now, Mbap::transactionId(adu));
        used += scan.length;
    }
    mFrame.erase(mFrame.begin(), mFrame.begin() + static_cast<long>(used));
    mFrameOverflow = false;
}

// When the request's last byte is on the serial line. A pty hands over the whole request at once;
// on a wire its last byte comes a wire time after its first. Behind a gateway the request goes
// out on the serial side only once that side has been silent for t3.5 after the last reply, as
// the gateway keeps it: a master on the network does not wait for that itself.
SimLoop::Clock::time_point SimLoop::requestEndOnLine(std::size_t bytes) const
{
    Clock::time_point start = mFirstByte;
    if (!mLine.keepsLinePace())
        start = std::max(start, mLastReplyEnd + gap());
    return std::max(mLastByte, start + wireTime(bytes));
}

void SimLoop::answer(const std::vector<std::uint8_t> &frame, Clock::time_point requestEnd,
                     Clock::time_point now, std::uint16_t transaction)
{
    SlaveEngine::Reply reply = mBallasts.handleFrame(frame);
    if (reply.bytes.empty())
        return;
    // On a real line the reply's last byte arrives t3.5 plus its wire time after the request's
    // last byte. That is the earliest it may be seen; counted from the request rather than from
    // our wake-up, a loaded machine does not add its own delay on top.
    Clock::time_point ideal = mLastByte + gap();
    if (mSettings.lineTiming)
        ideal = requestEnd + gap() + wireTime(reply.bytes.size());
    ideal += reply.delay;
    const Clock::time_point due = std::max(now, ideal);
    // A late reply is overtaken by the answers to later requests, which is what makes it
    // dangerous to a master: it arrives in the middle of another transaction.
    const auto at =
        std::upper_bound(mOutgoing.begin(), mOutgoing.end(), due,
                         [](Clock::time_point t, const Outgoing &o) { return t < o.due; });
    mOutgoing.insert(at, {due, std::move(reply.bytes), ideal, transaction});
}

namespace {

// The whole RTU frame that `bytes` hold somewhere (its length told by its own function and byte
// count, its CRC good), if any.
std::optional<std::span<const std::uint8_t>> findRtuFrame(std::span<const std::uint8_t> bytes)
{
    for (std::size_t start = 0; start + Rtu::ExceptionReplyLength <= bytes.size(); ++start) {
        const auto rest = bytes.subspan(start);
        const std::uint8_t function = rest[1];
        std::size_t length = 0;
        if (function & Rtu::ExceptionFlag)
            length = Rtu::ExceptionReplyLength;
        else if (function == Rtu::ReadHoldingRegisters || function == Rtu::ReadInputRegisters)
            length = 5u + rest[2];
        else if (function == Rtu::WriteSingleRegister)
            length = 8;
        if (length != 0 && length <= rest.size() && Rtu::crcOk(rest.first(length)))
            return rest.first(length);
    }
    return std::nullopt;
}

} // namespace

// What a Modbus TCP gateway makes of what its serial side heard: the frame it could check goes
// out under the request's transaction id, noise around it stays behind; when nothing checks out
// (a bad CRC, a cut-off reply) it answers "gateway target device failed to respond".
std::vector<std::uint8_t> SimLoop::wireForm(const Outgoing &reply) const
{
    if (!mLine.mbap())
        return reply.bytes;
    if (const auto frame = findRtuFrame(reply.bytes))
        return Mbap::fromRtu(reply.transaction, *frame);
    const std::uint8_t slave = reply.bytes.empty() ? mBallasts.settings().address : reply.bytes[0];
    const std::uint8_t function =
        reply.bytes.size() > 1 ? static_cast<std::uint8_t>(reply.bytes[1] & 0x7F) : 0;
    return Mbap::fromRtu(reply.transaction, Rtu::buildExceptionReply(slave, function, 0x0B));
}

void SimLoop::acceptMaster()
{
    if (mLine.acceptMaster())
        dropLineState();
}

void SimLoop::sendDue(Clock::time_point now)
{
    while (!mOutgoing.empty() && mOutgoing.front().due <= now) {
        const std::vector<std::uint8_t> bytes = wireForm(mOutgoing.front());
        // The reply is on the line from the moment it is handed over; a clock read after the
        // write would move its end later by however long the scheduler kept us from it, and a
        // master that kept its silence would be counted as talking over the reply.
        const Clock::time_point handedOver = Clock::now();
        if (mLine.fd() >= 0) {
            std::size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = ::write(mLine.fd(), bytes.data() + done, bytes.size() - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break; // nobody reads the line and its buffer is full: the reply is lost
                done += static_cast<std::size_t>(n);
            }
        }
        mLastReplyEnd = handedOver;
        mBallasts.noteReplyLag(
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                           mLastReplyEnd - mOutgoing.front().due)
                                           .count()));
        mOutgoing.pop_front();
    }
}

void SimLoop::followLineSettings()
{
    for (const LineChange &change : mBallasts.takeLineChanges()) {
        if (mBallasts.several()) {
            // The line keeps its settings; the ballast alone moves, perhaps out of earshot.
            std::fprintf(stderr, "vexo-sim: ballast %d: saved line settings in use: %s%s\n",
                         change.before.address, describe(change.after).c_str(),
                         mBallasts.hears(change.index)
                             ? ""
                             : (", which the line does not run at (" +
                                describeSerial(mBallasts.settings()) + "): it hears only noise")
                                   .c_str());
            continue;
        }
        try {
            mLine.apply(change.after);
            std::fprintf(stderr, "vexo-sim: saved line settings in use: %s\n",
                         describe(change.after).c_str());
        } catch (const std::exception &e) {
            std::fprintf(stderr, "vexo-sim: cannot apply the saved line settings (%s): %s\n",
                         describe(change.after).c_str(), e.what());
        }
    }
}

void SimLoop::reportCollision()
{
    if (const auto address = mBallasts.takeNewCollision())
        std::fprintf(stderr,
                     "vexo-sim: two ballasts at address %d answered together: their replies "
                     "collide on the line\n",
                     *address);
}

void SimLoop::dropLineState()
{
    mFrame.clear();
    mFrameOverflow = false;
    mOutgoing.clear();
}

std::string SimLoop::unplug(std::chrono::milliseconds away)
{
    try {
        mLine.unplug();
    } catch (const std::exception &e) {
        return std::string("error ") + e.what();
    }
    dropLineState();
    if (away.count() > 0) {
        mUnplugged = true;
        mPlugBackAt = Clock::now() + away;
        return "ok unplugged for " + std::to_string(away.count()) + " ms";
    }
    try {
        mLine.plug();
    } catch (const std::exception &e) {
        return std::string("error ") + e.what();
    }
    return "ok " + mLine.name();
}

std::string SimLoop::sendRaw(const std::vector<std::uint8_t> &bytes)
{
    if (mLine.fd() < 0)
        return "error the line is unplugged";
    const Clock::time_point handedOver = Clock::now();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(mLine.fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return "error the line takes no more bytes";
        done += static_cast<std::size_t>(n);
    }
    mLastReplyEnd = handedOver;
    return "ok " + std::to_string(bytes.size()) + " bytes";
}

void SimLoop::plugBackIfDue(Clock::time_point now)
{
    if (!mUnplugged || now < mPlugBackAt)
        return;
    mUnplugged = false;
    try {
        mLine.plug();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vexo-sim: cannot plug the line back in: %s\n", e.what());
        mExitStatus = 1;
        mQuit = true;
    }
}

void SimLoop::readConsole()
{
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        mStdinOpen = false; // no more commands; the ballast runs on
        return;
    }
    mConsoleBuffer.append(chunk, static_cast<std::size_t>(n));
    for (;;) {
        const auto end = mConsoleBuffer.find('\n');
        if (end == std::string::npos)
            break;
        const std::string line = mConsoleBuffer.substr(0, end);
        mConsoleBuffer.erase(0, end + 1);
        if (mDiscardingLine)
            mDiscardingLine = false; // the rest of an over-long line, already answered
        else
            say(mConsole.execute(line));
        if (mQuit)
            return;
    }
    if (mConsoleBuffer.size() > ConsoleLineLimit) {
        mConsoleBuffer.clear();
        if (!mDiscardingLine)
            say("error line longer than " + std::to_string(ConsoleLineLimit) + " characters");
        mDiscardingLine = true;
    }
}

} // namespace Project2::Sim

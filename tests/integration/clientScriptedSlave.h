// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A slave thread on the master end of a real pseudo-terminal, answering from the codec, so that
// a test can make each line fault on purpose: silence, late and foreign replies, noise, broken
// frames, a hang-up.
#include "link/ModbusClient.h"
#include "link/RtuCodec.h"
#include "tests/support/PtyPair.h"
#include "tests/support/WaitUntil.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace Project2::Test {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
using Kind = ModbusError::Kind;
using namespace std::chrono_literals;

constexpr std::uint8_t Slave = 17;

// Register r of either kind holds 1000 + r, so an answer for the wrong start shows.
inline std::vector<std::uint16_t> registerValues(std::uint16_t start, std::uint16_t count)
{
    std::vector<std::uint16_t> values(count);
    for (std::uint16_t i = 0; i < count; ++i)
        values[i] = static_cast<std::uint16_t>(1000 + start + i);
    return values;
}

inline std::vector<int> asInts(const std::vector<std::uint16_t> &values)
{
    return std::vector<int>(values.begin(), values.end());
}

inline Bytes goodAnswer(const Rtu::Request &r)
{
    if (r.function == Rtu::WriteSingleRegister)
        return Rtu::buildWriteSingleReply(r.slave, r.address, r.value);
    return Rtu::buildReadReply(r.slave, r.function, registerValues(r.address, r.value));
}

inline Bytes concat(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A slave on the master end of the pty. Each request that arrives goes to the handler, on the
// slave's own thread; the default handler answers correctly.
class ScriptedSlave
{
public:
    using Handler = std::function<void(ScriptedSlave &, const Rtu::Request &, int index)>;

    ScriptedSlave(PtyPair &pty, Handler handler = {})
        : mPty(pty)
        , mHandler(std::move(handler))
        , mStop(::eventfd(0, EFD_CLOEXEC))
        , mThread([this] { run(); })
    {}
    ~ScriptedSlave()
    {
        mStopping = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(mStop, &one, sizeof one);
        mThread.join();
        ::close(mStop);
    }

    void send(const Bytes &bytes)
    {
        mPty.write(bytes);
        std::lock_guard lock(mMutex);
        mLastSent = Clock::now();
    }
    void answer(const Rtu::Request &r) { send(goodAnswer(r)); }
    // Sends byte by byte at the pace of a real line of `characterTime`.
    void sendPaced(const Bytes &bytes, std::chrono::microseconds characterTime)
    {
        const auto start = Clock::now();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            std::this_thread::sleep_until(start + characterTime * static_cast<int>(i));
            mPty.write(std::span(bytes).subspan(i, 1));
        }
        std::lock_guard lock(mMutex);
        mLastSent = Clock::now();
    }
    void hangUp() { mPty.closeMaster(); }

    int requestCount() const { return mCount; }
    bool stopping() const { return mStopping; }
    std::vector<Bytes> frames() const
    {
        std::lock_guard lock(mMutex);
        return mFrames;
    }
    // Silence the slave kept between the end of its last answer and the request that followed.
    std::vector<Clock::duration> gapsBeforeRequests() const
    {
        std::lock_guard lock(mMutex);
        return mGaps;
    }

private:
    void run()
    {
        Bytes buffer;
        while (!mStopping && mPty.master() >= 0) {
            pollfd fds[2] = {{mStop, POLLIN, 0}, {mPty.master(), POLLIN, 0}};
            if (::poll(fds, 2, -1) <= 0 || fds[0].revents)
                return;
            std::uint8_t chunk[256];
            const ssize_t n = ::read(mPty.master(), chunk, sizeof chunk);
            if (n <= 0)
                return;
            const auto arrived = Clock::now();
            buffer.insert(buffer.end(), chunk, chunk + n);
            // The client sends only eight-byte requests; resynchronise on anything else.
            while (buffer.size() >= 8) {
                const Bytes frame(buffer.begin(), buffer.begin() + 8);
                const auto request = Rtu::parseRequestFrame(frame);
                if (!request) {
                    buffer.erase(buffer.begin());
                    continue;
                }
                buffer.erase(buffer.begin(), buffer.begin() + 8);
                {
                    std::lock_guard lock(mMutex);
                    mFrames.push_back(frame);
                    if (mLastSent)
                        mGaps.push_back(arrived - *mLastSent);
                }
                const int index = mCount++;
                if (mHandler)
                    mHandler(*this, *request, index);
                else
                    answer(*request);
                if (mPty.master() < 0)
                    return;
            }
        }
    }

    PtyPair &mPty;
    Handler mHandler;
    int mStop;
    std::atomic<bool> mStopping{false};
    std::atomic<int> mCount{0};
    mutable std::mutex mMutex;
    std::vector<Bytes> mFrames;
    std::vector<Clock::duration> mGaps;
    std::optional<Clock::time_point> mLastSent;
    std::thread mThread;
};

inline void configure(ModbusClient &client, const PtyPair &pty, int baud = 38400)
{
    client.SerialPort = pty.slavePath();
    client.Baudrate = baud;
    client.UnitIdentifier = Slave;
    client.ConnectionTimeout = 200;
    client.NumberOfRetries = 0;
}

inline std::optional<ModbusError> errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ModbusError &e) {
        return e;
    }
    return std::nullopt;
}

} // namespace Project2::Test

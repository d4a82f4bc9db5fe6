// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/BusMutex.h"
#include "link/ModbusClient.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

namespace Project2 {

// While the form's pass fails, the other users' share of the line against its own.
inline constexpr int BusCourtesyShare = 5;

// The outcome of a tool's own request (backup, restore, the command-line tool, a reader of
// another ballast). Unlike the exchange's transfers these report to their caller and leave the
// status line, the error flag and the cells alone: the caller says what happened in its own report.
struct RequestOutcome
{
    enum class Result {
        Done,
        Refused,      // the ballast will never take it (exceptionVerdict), or no such register
        LineFault,    // no answer, a spoiled or foreign one, a passing exception: try again
        NotConnected, // the port is closed
        Stopped,      // stop was requested before the request started
    };
    Result result = Result::Stopped;
    int exceptionCode = 0; // the exception answered, Refused or LineFault; 0 for none
    bool noAnswer = false; // a LineFault in which not one byte came back within the wait
    std::string detail;    // what the client said

    bool done() const { return result == Result::Done; }
};

// One open line and whoever shares it: the Modbus client, the bus lock that lets one request at a
// time onto the line, and the line's request counters. The client keeps t3.5 between frames
// whatever slave they are for, so any number of users may take turns here, request by request,
// each naming the ballast it talks to: the form's ballast through the device link built on this,
// other ballasts through readRegisters()/writeRegister() with their own address.
class Bus : public ModbusClient
{
public:
    Bus();
    ~Bus() override;

    // One request each, under the bus lock, between the other users' requests; counted like any
    // other. Registers by number (30001-39999 input, 40001-49999 holding).
    RequestOutcome writeRegister(int slave, std::uint16_t number, std::uint16_t value,
                                 std::stop_token stop = {});
    RequestOutcome readRegisters(int slave, std::uint16_t first, int count,
                                 std::vector<std::uint16_t> &values, std::stop_token stop = {});
    // The same with this request's own wait and retries instead of the line's.
    RequestOutcome readRegisters(int slave, std::uint16_t first, int count,
                                 std::vector<std::uint16_t> &values,
                                 const ModbusClient::RequestBounds &bounds,
                                 std::stop_token stop = {});

    // Requests started and answers received on the line since the last connect; they wrap at
    // 2^32.
    std::atomic<std::uint32_t> RXPackets{0};
    std::atomic<std::uint32_t> TXPackets{0};

protected:
    friend class BusLock;
    friend class BusSequence;
    friend class BusCourtesy;
    friend class BallastReader;
    friend class BallastOnBus;

    // The same requests once the caller holds the bus lock (see BallastReader), with the wait and
    // retries given (readHeld) or the line's (writeHeld).
    RequestOutcome readHeld(int slave, std::uint16_t first, int count,
                            std::vector<std::uint16_t> &values, const RequestBounds &bounds);
    RequestOutcome writeHeld(int slave, std::uint16_t number, std::uint16_t value);
    // The line's own wait and retries, as they are set now.
    RequestBounds lineBounds() const;

    // Takes the bus lock for one request. A stop request ends the wait for the lock, so a loop
    // being stopped never waits for a lock that its stopper itself holds; once stop is requested
    // no request starts.
    template <typename Request> void underBusLock(const std::stop_token &stop, Request &&request)
    {
        const bool courteous = mCourtesies > 0;
        const bool taken =
            courteous ? bLockModbus.lockAfterIdleWaiters(
                            stop, std::chrono::steady_clock::duration(mOwedToOthers.load()))
                      : bLockModbus.lock(stop);
        if (!taken)
            return;
        std::unique_lock lock(bLockModbus, std::adopt_lock);
        if (stop.stop_requested())
            return;
        const auto start = std::chrono::steady_clock::now();
        std::forward<Request>(request)();
        if (courteous)
            mOwedToOthers = ((std::chrono::steady_clock::now() - start) * BusCourtesyShare).count();
    }
    // The same for a request of another user than the form's exchange: it waits for the end of
    // a pass under way (see BusSequence) and lets any other waiter go first, so the form's pass
    // keeps its pace and others use the time between.
    template <typename Request>
    void underBusLockWhenIdle(const std::stop_token &stop, Request &&request)
    {
        if (!bLockModbus.lockWhenIdle(stop))
            return;
        std::unique_lock lock(bLockModbus, std::adopt_lock);
        if (stop.stop_requested())
            return;
        std::forward<Request>(request)();
    }
    // Counts a request that goes on the line; throws NotConnected (uncounted) when the port is
    // closed.
    void countRequest();

    // One request at a time on the line. Timed, so the session's connect and disconnect can
    // give up waiting.
    BusMutex bLockModbus;
    // BusCourtesy's under way: underBusLock() lets the others have the line first, for
    // BusCourtesyShare times as long as its latest request took.
    std::atomic<int> mCourtesies{0};
    std::atomic<std::chrono::steady_clock::rep> mOwedToOthers{0};
};

// What a pass holds instead of a BusSequence when its ballast is in line error (nothing answers
// at its address): its requests keep their order and their waits, but before each the other
// users who ask for the line (a sweep, a poller, a batch) have it for BusCourtesyShare times as
// long as the pass's previous request took, or until they stop asking, so that they get the line
// between the failing requests, not only for the pause between two passes, and a sweep beside a
// silent form takes little longer than without it. Without other users nothing waits.
class BusCourtesy
{
public:
    explicit BusCourtesy(Bus &bus);
    ~BusCourtesy();
    BusCourtesy(const BusCourtesy &) = delete;
    BusCourtesy &operator=(const BusCourtesy &) = delete;

private:
    Bus &mBus;
};

// Holds the bus lock of one line for as long as it lives (or until unlock()).
class BusLock
{
public:
    // Waits as long as it takes.
    explicit BusLock(Bus &bus);
    // Waits at most `timeout`; check ownsLock() to learn whether it got the lock.
    [[nodiscard]] static BusLock tryFor(Bus &bus, std::chrono::milliseconds timeout);
    // Waits until taken or until stop is requested (then it does not own the lock).
    [[nodiscard]] static BusLock unlessStopped(Bus &bus, const std::stop_token &stop);

    BusLock(BusLock &&) noexcept = default;
    BusLock &operator=(BusLock &&) noexcept = default;
    BusLock(const BusLock &) = delete;
    BusLock &operator=(const BusLock &) = delete;
    ~BusLock() = default;

    bool ownsLock() const noexcept { return mLock.owns_lock(); }
    explicit operator bool() const noexcept { return ownsLock(); }
    void unlock();

private:
    explicit BusLock(std::unique_lock<BusMutex> lock)
        : mLock(std::move(lock))
    {}
    std::unique_lock<BusMutex> mLock;
};

// While it lives, the requests of other users (readRegisters(), writeRegister()) wait: the form's
// exchange pass holds one for its reads and writes, so that another ballast's read comes between
// two passes, never in the middle of one. The bus lock itself is still taken request by request.
class BusSequence
{
public:
    explicit BusSequence(Bus &bus);
    ~BusSequence();
    BusSequence(const BusSequence &) = delete;
    BusSequence &operator=(const BusSequence &) = delete;

private:
    Bus &mBus;
};

} // namespace Project2

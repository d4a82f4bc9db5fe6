// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/BusMutex.h"
#include "link/LinkStatus.h"
#include "link/ModbusClient.h"
#include "link/PassObserver.h"
#include "model/RegisterMap.h"
#include "model/VexoDataClass.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace Project2 {

class BusLock;

// The outcome of a tool's own request (backup, restore, the command-line tool). Unlike the
// exchange's transfers these report to their caller and leave the status line, the error flag
// and the cells alone: the caller says what happened in its own report.
struct RequestOutcome
{
    enum class Result {
        Done,
        Refused,      // the ballast answered with an exception: it will not do it
        LineFault,    // no answer, a spoiled answer, or a busy ballast: worth another try
        NotConnected, // the port is closed
        Stopped,      // stop was requested before the request started
    };
    Result result = Result::Stopped;
    int exceptionCode = 0; // for Refused
    std::string detail;    // what the client said

    bool done() const { return result == Result::Done; }
};

// The connection to one ballast: the Modbus client plus everything the exchange thread and the
// window share about the line.
//
// Threads. The exchange thread runs the transfers (WriteIfUpdate, the four block and text reads,
// ExtractData); the UI thread reads the published state every refresh and uses WriteIfUpdate and
// Read in the save command. Every transfer takes the bus lock for its one request and releases it
// on every path, so the two threads take turns request by request.
//
// The bus lock and the window. Around Connect(), Disconnect() and the reconnection pauses the
// window takes the bus lock itself with a BusLock guard:
//
//     {   // connect button: wait at most about a second, then go on without the lock
//         auto guard = BusLock::tryFor(VexoModbus, std::chrono::milliseconds(1000));
//         ... Connect() or Disconnect() ...
//     }   // released here, and only if it was taken
//
//     {   // save command's reconnection: wait as long as it takes
//         BusLock guard(VexoModbus);
//         ... Disconnect(), pause, Connect() ...
//     }
//
// The lock is not recursive: never call a transfer (WriteIfUpdate, Read, the reads) while
// holding a BusLock, it would wait for itself.
//
// Published state. The status is a code with its register, detail and colour, never a text: the
// window words it in its language. It changes as one under a small state lock and is read as one
// snapshot (Status()); the identity texts and block images are copied whole under the
// same lock. Flags and counters are atomics that either thread may read or write. The state lock
// is never held across a request.
//
// Failures never leave this class: each request's error is caught around that request and shows
// up as a red status code, bErrorStatus and a cleared read flag. Only ExtractData throws, and only
// at the exchange pass, which catches it. A write that fails on the line stays pending for a later
// pass; one the ballast refuses outright (illegal function, address or value) is let go, and its
// message stays on the status line until that register takes a value or another message comes.
class VexoModbusClass : public ModbusClient
{
public:
    static constexpr std::size_t InputImageSize =
        static_cast<std::size_t>(RegisterMap::InputBlock.count);
    static constexpr std::size_t HoldingImageSize =
        static_cast<std::size_t>(RegisterMap::HoldingBlock.count);
    static constexpr std::size_t DeviceNameMaxChars =
        2 * static_cast<std::size_t>(RegisterMap::DeviceName.count);
    static constexpr std::size_t SoftVersionMaxChars =
        2 * static_cast<std::size_t>(RegisterMap::SoftVersion.count);

    // Element i holds register 30001 + i (40001 + i); empty until its block was first read.
    using InputImage = std::array<std::optional<std::uint16_t>, InputImageSize>;
    using HoldingImage = std::array<std::optional<std::uint16_t>, HoldingImageSize>;

    VexoModbusClass();
    ~VexoModbusClass() override;

    // Transfers. None throws; outcomes land in the state below and in the cell. The optional stop
    // token lets the exchange loop end while it waits for the bus lock: once stop is requested, a
    // transfer that has not yet started its request returns without one.
    void WriteIfUpdate(VexoDataClass &cell, std::stop_token stop = {});
    void Read(VexoDataClass &cell, std::stop_token stop = {});
    void ReadDeviceName(std::stop_token stop = {});
    void ReadDeviceSoftVersion(std::stop_token stop = {});
    void ReadWorkAnalogInputRegisters(std::stop_token stop = {});
    void ReadWorkHoldingRegisters(std::stop_token stop = {});

    // A tool's requests: one each, under the bus lock, between the exchange's requests; counted
    // like any other. Registers by number (30001-39999 input, 40001-49999 holding).
    RequestOutcome WriteRegisterNow(std::uint16_t number, std::uint16_t value,
                                    std::stop_token stop = {});
    RequestOutcome ReadRegistersNow(std::uint16_t first, int count,
                                    std::vector<std::uint16_t> &values, std::stop_token stop = {});

    // Hands the cell its register's value from the block images; no line traffic. Throws
    // std::out_of_range when the element is empty or outside the images.
    void ExtractData(VexoDataClass &cell);

    // Who hears of every pass and every acknowledged write (the recorder); none by default. Set
    // before the exchange thread starts and cleared after it stopped; the observer must outlive
    // that time.
    void SetPassObserver(PassObserver *observer) noexcept { mObserver = observer; }
    PassObserver *passObserver() const noexcept { return mObserver.load(); }

    // Published state: snapshots, safe from any thread.
    LinkStatus Status() const;
    Project2::StatusColor StatusColor() const;
    void SetStatus(LinkStatus status);
    // Good news in black, unless the status line tells of a write the ballast refused: that
    // message stays until its register takes a value or another message replaces it.
    void SetSuccessStatus(StatusCode code);
    std::string sDeviceName() const;
    std::string sDeviceSoftVersion() const;
    InputImage WorkAnalogInputRegister() const;
    HoldingImage WorkHoldingInputRegister() const;

    std::atomic<bool> bDeviceNameIsRead{false};
    std::atomic<bool> bDeviceSoftVersionIsRead{false};
    std::atomic<bool> bWorkAnalogInputRegisterIsRead{false};
    std::atomic<bool> bWorkHoldingInputRegisterIsRead{false};
    // The link is open and the last exchange pass ended without a line error.
    std::atomic<bool> bConnectStatus{false};
    // A line error since the last good pass, connect or disconnect; holds back every write.
    std::atomic<bool> bErrorStatus{false};

    // Requests started and answers received since the last connect; they wrap at 2^32.
    std::atomic<std::uint32_t> RXPackets{0};
    std::atomic<std::uint32_t> TXPackets{0};

private:
    friend class BusLock;

    template <typename Request> void underBusLock(const std::stop_token &stop, Request &&request);
    void fail(StatusCode code, const std::exception &error);
    void countRequest();
    void sendWrite(VexoDataClass &cell);
    void writeFailed(VexoDataClass &cell, const VexoDataClass::PendingWrite &sent, bool refused,
                     std::string detail);
    void withdrawRefusal(std::uint16_t n);
    std::optional<std::uint16_t> holdingImageValue(std::uint16_t n) const;
    void readIdentity(const RegisterMap::Range &range, std::size_t maxChars,
                      std::atomic<bool> &isRead, std::string &text, StatusCode failure,
                      const std::stop_token &stop);
    template <std::size_t N>
    void readBlock(std::vector<int> (ModbusClient::*request)(int, int),
                   const RegisterMap::Range &range,
                   std::array<std::optional<std::uint16_t>, N> &image, std::atomic<bool> &isRead,
                   StatusCode failure, const std::stop_token &stop);

    std::atomic<PassObserver *> mObserver{nullptr};

    // One request at a time on the line. Timed, so the window can give up waiting.
    BusMutex bLockModbus;

    mutable std::mutex mStateLock; // guards everything below
    LinkStatus mStatus;
    std::uint16_t mRefusedRegister = 0; // the status line tells of this refused write
    std::string mDeviceName;
    std::string mDeviceSoftVersion;
    InputImage mInputImage;
    HoldingImage mHoldingImage;
};

// Holds the bus lock of one link for as long as it lives (or until unlock()).
class BusLock
{
public:
    // Waits as long as it takes.
    explicit BusLock(VexoModbusClass &link);
    // Waits at most `timeout`; check ownsLock() to learn whether it got the lock.
    [[nodiscard]] static BusLock tryFor(VexoModbusClass &link, std::chrono::milliseconds timeout);
    // Waits until taken or until stop is requested (then it does not own the lock).
    [[nodiscard]] static BusLock unlessStopped(VexoModbusClass &link, const std::stop_token &stop);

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

} // namespace Project2

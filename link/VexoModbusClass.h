// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/BallastOnBus.h"
#include "link/Bus.h"
#include "link/LinkStatus.h"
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

// The connection to the form's ballast: the line's Bus plus everything the exchange thread and
// the window (through its session) share about that ballast. The register cells are its storage;
// its requests go through one BallastOnBus built on this bus and UnitIdentifier (read at each
// request, so a new address applies to the next one), the same code every other program uses for a
// ballast.
//
// Threads. The exchange thread runs the transfers (WriteIfUpdate, the four block and text reads,
// ExtractData) and, between passes, the form's save and the tools' requests to this ballast
// (WriteRegisterNow, ReadRegistersNow, ballast()). The UI thread puts values into the cells for
// the exchange to write and reads the published state every refresh. Every transfer takes
// the bus lock for its one request, in the exchange's turn, and settles its outcome before it
// lets go; the tools' requests wait for a pass under way to end (see BusSequence).
//
// The bus lock and the owner. Around Connect(), Disconnect() and the save's reconnection pause
// the link's owner (the device session, a command) takes the bus lock itself with a BusLock
// guard:
//
//     {   // connect: wait at most about a second, then go on without the lock
//         auto guard = BusLock::tryFor(VexoModbus, std::chrono::milliseconds(1000));
//         ... Connect() or Disconnect() ...
//     }   // released here, and only if it was taken
//
//     {   // the save's reconnection: wait as long as it takes
//         BusLock guard(VexoModbus);
//         ... Disconnect(), pause, Connect() ...
//     }
//
// The lock is not recursive: never call a transfer or a request while holding a BusLock, it
// would wait for itself.
//
// Published state. The status is a code with its register, detail and colour, never a text: the
// owner words it in its language. It changes as one under a small state lock and is read as one
// snapshot (Status()); the identity texts and block images are copied whole under the
// same lock. Flags and counters are atomics that either thread may read or write. The state lock
// is never held across a request.
//
// Failures never leave this class: each request's outcome is settled around that request and
// shows up as a red status code, bErrorStatus and a cleared read flag. Only ExtractData throws,
// and only at the exchange pass, which catches it. A write that fails on the line stays pending
// for a later pass; one the ballast refuses outright (illegal function, address or value) is let
// go, and its message stays on the status line until that register takes a value or another
// message comes.
class VexoModbusClass : public Bus, private WriteWitness
{
public:
    static constexpr std::size_t InputImageSize = BallastReader::InputImageSize;
    static constexpr std::size_t HoldingImageSize = BallastReader::HoldingImageSize;
    static constexpr std::size_t DeviceNameMaxChars = BallastReader::DeviceNameMaxChars;
    static constexpr std::size_t SoftVersionMaxChars = BallastReader::SoftVersionMaxChars;

    // Element i holds register 30001 + i (40001 + i); empty until its block was first read.
    using InputImage = BallastReader::InputImage;
    using HoldingImage = BallastReader::HoldingImage;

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

    // The form's ballast for a tool's requests (the address is UnitIdentifier at each request),
    // between the exchange's passes; a write it takes is recorded like the form's own. Another
    // ballast of the line is a BallastOnBus of its own on this bus.
    const BallastOnBus &ballast() const { return mBallast; }

    // One request each through ballast().
    RequestOutcome WriteRegisterNow(std::uint16_t number, std::uint16_t value,
                                    std::stop_token stop = {});
    RequestOutcome ReadRegistersNow(std::uint16_t first, int count,
                                    std::vector<std::uint16_t> &values, std::stop_token stop = {});

    // Hands the cell its register's value from the block images; no line traffic. Throws
    // std::out_of_range when the element is empty or outside the images.
    void ExtractData(VexoDataClass &cell);

    // Who the ballast is, as the last complete reading of both identity texts said. True once
    // when a complete reading differs from the one before: another ballast answers at this
    // address (the exchange thread asks, after its identity reads). ForgetIdentity() makes the
    // next reading the first.
    bool IdentityChanged();
    void ForgetIdentity();
    // Writes the exchange thread let go because another ballast answered; read (and reset) by
    // the owner of the link, who says so.
    void NoteWritesDroppedForAnotherDevice(std::size_t count);
    std::size_t TakeWritesDroppedForAnotherDevice();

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

private:
    // The form's ballast for a transfer, which holds the bus lock already.
    BallastOnBus inTurn() const { return BallastOnBus(mBallast, BusTurn::Held); }
    void writeTook(std::uint16_t number, std::uint16_t value) override;
    void fail(StatusCode code, std::string detail);
    void sendWrite(VexoDataClass &cell);
    void writeFailed(VexoDataClass &cell, const VexoDataClass::PendingWrite &sent, bool refused,
                     std::string detail);
    void withdrawRefusal(std::uint16_t n);
    std::optional<std::uint16_t> holdingImageValue(std::uint16_t n) const;
    void readIdentity(RequestOutcome (BallastReader::*request)(std::string &, std::stop_token)
                          const,
                      std::atomic<bool> &isRead, std::string &text, StatusCode failure,
                      const std::stop_token &stop);
    template <typename Image>
    void readBlock(RequestOutcome (BallastReader::*request)(Image &, std::stop_token) const,
                   Image &image, std::atomic<bool> &isRead, StatusCode failure,
                   const std::stop_token &stop);

    BallastOnBus mBallast;
    std::atomic<PassObserver *> mObserver{nullptr};

    std::atomic<std::size_t> mDroppedForAnotherDevice{0};

    mutable std::mutex mStateLock; // guards everything below
    std::optional<std::string> mKnownIdentity;
    LinkStatus mStatus;
    std::uint16_t mRefusedRegister = 0; // the status line tells of this refused write
    std::string mDeviceName;
    std::string mDeviceSoftVersion;
    InputImage mInputImage;
    HoldingImage mHoldingImage;
};

} // namespace Project2

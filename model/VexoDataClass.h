// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Project2 {

// One 16-bit ballast register: the meeting point of the UI thread (GetValue, PutValue) and the
// exchange thread (taking a pending value to send, storing received values).
//
// States, from (bUpdate, bReadValid): Empty (0,0), Valid (0,1), Pending (1,0).
//
// One small mutex per cell guards both halves. A single lock, rather than one per side, is what
// makes "test hold/pending, then store" atomic with respect to PutValue, and lets a sender clear
// the pending flag only when nobody put a newer value after it took the one it sent.
class VexoDataClass
{
public:
    explicit VexoDataClass(std::uint16_t adr) noexcept : Adr(adr) {}
    VexoDataClass(const VexoDataClass &) = delete;
    VexoDataClass &operator=(const VexoDataClass &) = delete;

    // A value that was pending for sending, with the ticket that acknowledges exactly it.
    struct PendingWrite
    {
        std::uint16_t value = 0;
        std::uint32_t ticket = 0;
    };

    // UI side.
    bool GetValue(std::uint16_t &val) const;
    void PutValue(std::uint16_t val);
    std::uint16_t GetAddress() const noexcept { return Adr; }

    // Sending side.
    std::uint16_t GetValueFromWriteRegister() const;
    PendingWrite TakeWrite() const;
    // Clears the pending flag after the ballast acknowledged `sent`; a newer put keeps it set.
    void AcknowledgeWrite(const PendingWrite &sent);
    // Drops a pending value unsent, whatever was put (the save command is sent once only).
    void DiscardPendingWrite();

    // Receiving side.
    void PutValueToReadRegister(std::uint16_t val);

    bool IsPending() const noexcept { return bUpdate.load(std::memory_order_acquire); }

    // Hold: while set, received values are refused. Set and cleared by the editing controls.
    std::atomic<bool> bHoldRead{false};

private:
    const std::uint16_t Adr;
    mutable std::mutex mLock;
    std::uint16_t ReadRegister = 0;
    std::uint16_t WriteRegister = 0;
    std::uint32_t mWriteTicket = 0; // counts puts, so an acknowledgement can tell them apart
    std::atomic<bool> bUpdate{false};
    std::atomic<bool> bReadValid{false};
};

} // namespace Project2

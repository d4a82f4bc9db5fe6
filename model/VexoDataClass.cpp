// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/VexoDataClass.h"

namespace Project2 {

bool VexoDataClass::GetValue(std::uint16_t &val) const
{
    std::lock_guard lock(mLock);
    // GetValue reads the flag and ReadRegister under the one lock that writers also hold, so a
    // relaxed load is enough here.
    const bool valid = bReadValid.load(std::memory_order_relaxed);
    // Without a valid reading the caller gets 0 together with false, never the stale number.
    val = valid ? ReadRegister : 0;
    return valid;
}

void VexoDataClass::PutValue(std::uint16_t val)
{
    std::lock_guard lock(mLock);
    // The last reading no longer matches what was asked for, so GetValue reports false until a new
    // one is stored.
    bReadValid.store(false, std::memory_order_relaxed);
    WriteRegister = val;
    ++mWriteTicket;
    bUpdate.store(true, std::memory_order_release);
}

std::uint16_t VexoDataClass::GetValueFromWriteRegister() const
{
    std::lock_guard lock(mLock);
    return WriteRegister;
}

VexoDataClass::PendingWrite VexoDataClass::TakeWrite() const
{
    std::lock_guard lock(mLock);
    return {WriteRegister, mWriteTicket};
}

void VexoDataClass::AcknowledgeWrite(const PendingWrite &sent)
{
    std::lock_guard lock(mLock);
    // If ticket 5 was taken and a put made it 6 meanwhile, the flag stays set and value 6 is still
    // sent.
    if (mWriteTicket == sent.ticket)
        bUpdate.store(false, std::memory_order_release);
}

void VexoDataClass::DiscardPendingWrite()
{
    std::lock_guard lock(mLock);
    bUpdate.store(false, std::memory_order_release);
}

void VexoDataClass::PutValueToReadRegister(std::uint16_t val)
{
    std::lock_guard lock(mLock);
    // A refused value also invalidates the cell.
    if (bHoldRead.load(std::memory_order_acquire) || bUpdate.load(std::memory_order_relaxed)) {
        bReadValid.store(false, std::memory_order_relaxed);
        return;
    }
    ReadRegister = val;
    bReadValid.store(true, std::memory_order_relaxed);
}

} // namespace Project2

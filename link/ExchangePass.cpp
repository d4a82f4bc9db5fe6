// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/ExchangePass.h"

#include "link/VexoModbusClass.h"
#include "model/RegisterMap.h"

#include <array>
#include <optional>
#include <stdexcept>

namespace Project2 {

namespace {

// After a lost line or a reconnection the ballast may be another one: read who it is again.
void forgetIdentityUnlessConnected(VexoModbusClass &link)
{
    if (!link.bConnectStatus) {
        link.bDeviceSoftVersionIsRead = false;
        link.bDeviceNameIsRead = false;
    }
}

} // namespace

namespace ExchangeSteps {

std::size_t DropPendingWrites()
{
    std::size_t dropped = 0;
    for (VexoDataClass *cell : RegisterMap::WriteList) {
        if (cell->IsPending()) {
            cell->DiscardPendingWrite();
            ++dropped;
        }
    }
    return dropped;
}

bool SendPendingWrites(VexoModbusClass &link, const std::stop_token &stop)
{
    for (VexoDataClass *cell : RegisterMap::WriteList) {
        if (stop.stop_requested())
            return false;
        link.WriteIfUpdate(*cell, stop);
    }
    return !stop.stop_requested();
}

bool ReadFromDevice(VexoModbusClass &link, const std::stop_token &stop)
{
    using Read = void (VexoModbusClass::*)(std::stop_token);
    static constexpr std::array<Read, 4> reads{
        &VexoModbusClass::ReadDeviceName, &VexoModbusClass::ReadDeviceSoftVersion,
        &VexoModbusClass::ReadWorkAnalogInputRegisters, &VexoModbusClass::ReadWorkHoldingRegisters};
    for (const Read read : reads) {
        if (stop.stop_requested())
            return false;
        (link.*read)(stop);
    }
    // A read skipped because of the stop must not pass for a finished one.
    return !stop.stop_requested();
}

void ConcludeConnectedPass(VexoModbusClass &link)
{
    if (link.bWorkAnalogInputRegisterIsRead && link.bWorkHoldingInputRegisterIsRead) {
        try {
            for (VexoDataClass *cell : RegisterMap::ReceiveList)
                link.ExtractData(*cell);
            link.SetSuccessStatus(StatusCode::DataReceived);
            link.bErrorStatus = false;
        } catch (const std::exception &error) {
            link.SetStatus({StatusCode::DataNotProcessed, 0, error.what(), StatusColor::Red});
        }
    }
    link.bConnectStatus = !link.bErrorStatus;
    forgetIdentityUnlessConnected(link);
}

} // namespace ExchangeSteps

PassEnd RunExchangePass(VexoModbusClass &link, std::stop_token stop)
{
    if (stop.stop_requested())
        return PassEnd::Stopped;
    if (link.Connected()) {
        // A pass that keeps the others off the line between its requests is worth it only while
        // its ballast answers: a silent one would hold the line for all its waits in a row.
        std::optional<BusSequence> sequence;
        std::optional<BusCourtesy> courtesy;
        if (link.bErrorStatus)
            courtesy.emplace(link);
        else
            sequence.emplace(link);
        // Nothing is written to a ballast before it has been read who it is since the connect
        // (or the line error): after a reconnection it may be another one.
        const bool identified = link.bDeviceNameIsRead && link.bDeviceSoftVersionIsRead;
        if (identified && !ExchangeSteps::SendPendingWrites(link, stop))
            return PassEnd::Stopped;
        if (!ExchangeSteps::ReadFromDevice(link, stop))
            return PassEnd::Stopped;
        // Another ballast where the last one answered: what was meant for that one is let go.
        if (link.IdentityChanged())
            link.NoteWritesDroppedForAnotherDevice(ExchangeSteps::DropPendingWrites());
        // The verdict is given under the bus lock, which the window holds while it closes or
        // reopens the port: a disconnect between the last read and here must not be followed
        // by this pass declaring the link connected.
        const BusLock bus = BusLock::unlessStopped(link, stop);
        if (!bus)
            return PassEnd::Stopped;
        if (link.Connected()) {
            ExchangeSteps::ConcludeConnectedPass(link);
            if (PassObserver *observer = link.passObserver())
                observer->passEnded(link, true);
            return PassEnd::Completed;
        }
    }
    link.bConnectStatus = false;
    forgetIdentityUnlessConnected(link);
    if (PassObserver *observer = link.passObserver())
        observer->passEnded(link, false);
    return PassEnd::Completed;
}

} // namespace Project2

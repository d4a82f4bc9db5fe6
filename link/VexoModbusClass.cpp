// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/VexoModbusClass.h"

#include <stdexcept>
#include <utility>

namespace Project2 {

VexoModbusClass::VexoModbusClass()
    : mBallast(*this, UnitIdentifier)
{
    mBallast.setWitness(this);
}

VexoModbusClass::~VexoModbusClass() = default;

// Every write the form's ballast takes, the exchange's and a tool's alike, is a change the
// recording and the event log show with what the register held before, whoever made it.
void VexoModbusClass::writeTook(std::uint16_t number, std::uint16_t value)
{
    if (PassObserver *observer = mObserver.load())
        observer->writeAcknowledged(number, holdingImageValue(number), value);
}

// A request that found the port closed by its owner (a disconnect between two requests of a
// pass, a reconnection that could not reopen it) is no line fault: whoever closed it has already
// said why, and that message must stay, and the flag that a disconnect cleared stays clear.
void VexoModbusClass::fail(StatusCode code, std::string detail)
{
    if (!Connected())
        return;
    bErrorStatus = true;
    SetStatus({code, 0, std::move(detail), Project2::StatusColor::Red});
}

// The pending flag is checked again once the bus is ours: the exchange thread and a save may both
// have seen the same value pending, and whichever gets the lock second must not send it again.
void VexoModbusClass::WriteIfUpdate(VexoDataClass &cell, std::stop_token stop)
{
    if (!cell.IsPending())
        return;
    underBusLock(stop, [&] {
        if (cell.IsPending())
            sendWrite(cell);
    });
}

// Runs under the bus lock. The value is taken only now, so that it is the newest one when the
// request starts.
void VexoModbusClass::sendWrite(VexoDataClass &cell)
{
    const std::uint16_t n = cell.GetAddress();
    if (bErrorStatus || !RegisterMap::IsHoldingRegister(n))
        return;
    const VexoDataClass::PendingWrite sent = cell.TakeWrite();
    RequestOutcome outcome = inTurn().writeRegister(n, sent.value);
    if (!outcome.done()) {
        writeFailed(cell, sent, outcome.result == RequestOutcome::Result::Refused,
                    std::move(outcome.detail));
        return;
    }
    cell.AcknowledgeWrite(sent);
    withdrawRefusal(n);
}

// A value that the ballast refuses outright would be refused again on every pass and, through
// the error flag, hold back every write behind it in the list for good. So it is let go (a newer
// put of the same cell still goes out), and its message stays on the status line until that
// register takes a value or another message comes: otherwise the good reads of the same pass
// would replace it before anyone could see why the value did not stick. A value that failed on
// the line is kept for a later pass.
void VexoModbusClass::writeFailed(VexoDataClass &cell, const VexoDataClass::PendingWrite &sent,
                                  bool refused, std::string detail)
{
    const std::uint16_t n = cell.GetAddress();
    if (!Connected()) // the value stays pending; see fail()
        return;
    bErrorStatus = true;
    if (refused)
        cell.AcknowledgeWrite(sent);
    {
        std::lock_guard state(mStateLock);
        mStatus = {StatusCode::WriteFailed, n, std::move(detail), Project2::StatusColor::Red};
        mRefusedRegister = refused ? n : 0;
    }
}

std::optional<std::uint16_t> VexoModbusClass::holdingImageValue(std::uint16_t n) const
{
    const std::size_t index = n - RegisterMap::FirstHoldingRegister;
    std::lock_guard state(mStateLock);
    return index < mHoldingImage.size() ? mHoldingImage[index] : std::nullopt;
}

void VexoModbusClass::withdrawRefusal(std::uint16_t n)
{
    std::lock_guard state(mStateLock);
    if (mRefusedRegister == n)
        mRefusedRegister = 0;
}

// A failed single read leaves the cell as it was; the caller judges by its validity.
void VexoModbusClass::Read(VexoDataClass &cell, std::stop_token stop)
{
    const std::uint16_t n = cell.GetAddress();
    if (!RegisterMap::IsInputRegister(n) && !RegisterMap::IsHoldingRegister(n))
        return;
    underBusLock(stop, [&] {
        std::vector<std::uint16_t> values;
        if (inTurn().readRegisters(n, 1, values).done())
            cell.PutValueToReadRegister(values[0]);
    });
}

RequestOutcome VexoModbusClass::WriteRegisterNow(std::uint16_t number, std::uint16_t value,
                                                 std::stop_token stop)
{
    return mBallast.writeRegister(number, value, std::move(stop));
}

RequestOutcome VexoModbusClass::ReadRegistersNow(std::uint16_t first, int count,
                                                 std::vector<std::uint16_t> &values,
                                                 std::stop_token stop)
{
    return mBallast.readRegisters(first, count, values, std::move(stop));
}

void VexoModbusClass::readIdentity(RequestOutcome (BallastReader::*request)(std::string &,
                                                                            std::stop_token) const,
                                   std::atomic<bool> &isRead, std::string &text, StatusCode failure,
                                   const std::stop_token &stop)
{
    if (isRead)
        return;
    underBusLock(stop, [&] {
        {
            std::lock_guard state(mStateLock);
            text.clear();
        }
        std::string decoded;
        RequestOutcome outcome = (inTurn().*request)(decoded, {});
        if (!outcome.done()) {
            fail(failure, std::move(outcome.detail));
            isRead = false;
            return;
        }
        {
            std::lock_guard state(mStateLock);
            text = std::move(decoded);
        }
        isRead = true;
    });
}

void VexoModbusClass::ReadDeviceName(std::stop_token stop)
{
    readIdentity(&BallastReader::readDeviceName, bDeviceNameIsRead, mDeviceName,
                 StatusCode::DeviceNameNotRead, stop);
}

void VexoModbusClass::ReadDeviceSoftVersion(std::stop_token stop)
{
    readIdentity(&BallastReader::readSoftVersion, bDeviceSoftVersionIsRead, mDeviceSoftVersion,
                 StatusCode::SoftVersionNotRead, stop);
}

template <typename Image>
void VexoModbusClass::readBlock(RequestOutcome (BallastReader::*request)(Image &, std::stop_token)
                                    const,
                                Image &image, std::atomic<bool> &isRead, StatusCode failure,
                                const std::stop_token &stop)
{
    underBusLock(stop, [&] {
        Image fresh{};
        RequestOutcome outcome = (inTurn().*request)(fresh, {});
        if (!outcome.done()) {
            fail(failure, std::move(outcome.detail));
            isRead = false;
            return;
        }
        std::lock_guard state(mStateLock);
        image = fresh;
        isRead = true;
    });
}

void VexoModbusClass::ReadWorkAnalogInputRegisters(std::stop_token stop)
{
    readBlock(&BallastReader::readInputBlock, mInputImage, bWorkAnalogInputRegisterIsRead,
              StatusCode::InputRegistersNotRead, stop);
}

void VexoModbusClass::ReadWorkHoldingRegisters(std::stop_token stop)
{
    readBlock(&BallastReader::readHoldingBlock, mHoldingImage, bWorkHoldingInputRegisterIsRead,
              StatusCode::HoldingRegistersNotRead, stop);
}

void VexoModbusClass::ExtractData(VexoDataClass &cell)
{
    const std::uint16_t n = cell.GetAddress();
    std::optional<std::uint16_t> value = 0;
    {
        std::lock_guard state(mStateLock);
        const auto element = [n](const auto &image, std::uint16_t first) {
            const std::size_t index = n - first;
            if (index >= image.size())
                throw std::out_of_range("register " + std::to_string(n) +
                                        " lies outside its block");
            return image[index];
        };
        if (RegisterMap::IsInputRegister(n))
            value = element(mInputImage, RegisterMap::FirstInputRegister);
        else if (RegisterMap::IsHoldingRegister(n))
            value = element(mHoldingImage, RegisterMap::FirstHoldingRegister);
    }
    if (!value)
        throw std::out_of_range("register " + std::to_string(n) + " has not been read yet");
    cell.PutValueToReadRegister(*value);
}

bool VexoModbusClass::IdentityChanged()
{
    if (!bDeviceNameIsRead || !bDeviceSoftVersionIsRead)
        return false;
    std::lock_guard state(mStateLock);
    std::string identity = mDeviceName + '\n' + mDeviceSoftVersion;
    const bool changed = mKnownIdentity && *mKnownIdentity != identity;
    mKnownIdentity = std::move(identity);
    return changed;
}

void VexoModbusClass::ForgetIdentity()
{
    std::lock_guard state(mStateLock);
    mKnownIdentity.reset();
}

void VexoModbusClass::NoteWritesDroppedForAnotherDevice(std::size_t count)
{
    mDroppedForAnotherDevice += count;
}

std::size_t VexoModbusClass::TakeWritesDroppedForAnotherDevice()
{
    return mDroppedForAnotherDevice.exchange(0);
}

LinkStatus VexoModbusClass::Status() const
{
    std::lock_guard state(mStateLock);
    return mStatus;
}

Project2::StatusColor VexoModbusClass::StatusColor() const
{
    std::lock_guard state(mStateLock);
    return mStatus.color;
}

void VexoModbusClass::SetStatus(LinkStatus status)
{
    std::lock_guard state(mStateLock);
    mStatus = std::move(status);
    mRefusedRegister = 0;
}

void VexoModbusClass::SetSuccessStatus(StatusCode code)
{
    std::lock_guard state(mStateLock);
    if (mRefusedRegister == 0)
        mStatus = {code, 0, {}, Project2::StatusColor::Black};
}

std::string VexoModbusClass::sDeviceName() const
{
    std::lock_guard state(mStateLock);
    return mDeviceName;
}

std::string VexoModbusClass::sDeviceSoftVersion() const
{
    std::lock_guard state(mStateLock);
    return mDeviceSoftVersion;
}

VexoModbusClass::InputImage VexoModbusClass::WorkAnalogInputRegister() const
{
    std::lock_guard state(mStateLock);
    return mInputImage;
}

VexoModbusClass::HoldingImage VexoModbusClass::WorkHoldingInputRegister() const
{
    std::lock_guard state(mStateLock);
    return mHoldingImage;
}

} // namespace Project2

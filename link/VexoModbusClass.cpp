// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/VexoModbusClass.h"

#include "link/IdentityText.h"

#include <stdexcept>
#include <utility>

namespace Project2 {

namespace {

void expectCount(const std::vector<int> &values, int count)
{
    if (values.size() != static_cast<std::size_t>(count))
        throw ModbusError(ModbusError::Kind::BadReply,
                          "answer with " + std::to_string(values.size()) + " registers, " +
                              std::to_string(count) + " asked for");
}

} // namespace

VexoModbusClass::VexoModbusClass() = default;
VexoModbusClass::~VexoModbusClass() = default;

// A request that found the port closed by its owner (a disconnect between two requests of a
// pass, a reconnection that could not reopen it) is no line fault: whoever closed it has already
// said why, and that message must stay, and the flag that a disconnect cleared stays clear.
void VexoModbusClass::fail(StatusCode code, const std::exception &error)
{
    if (!Connected())
        return;
    bErrorStatus = true;
    SetStatus({code, 0, error.what(), Project2::StatusColor::Red});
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
    try {
        countRequest();
        WriteSingleRegister(n - RegisterMap::FirstHoldingRegister, sent.value);
        ++RXPackets;
        cell.AcknowledgeWrite(sent);
        withdrawRefusal(n);
        if (PassObserver *observer = mObserver.load())
            observer->writeAcknowledged(n, holdingImageValue(n), sent.value);
    } catch (const ModbusError &error) {
        writeFailed(cell, sent, error.refused(), error.what());
    } catch (const std::exception &error) {
        writeFailed(cell, sent, false, error.what());
    }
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

void VexoModbusClass::Read(VexoDataClass &cell, std::stop_token stop)
{
    const std::uint16_t n = cell.GetAddress();
    std::vector<int> (ModbusClient::*request)(int, int) = nullptr;
    int address = 0;
    if (RegisterMap::IsInputRegister(n)) {
        request = &ModbusClient::ReadInputRegisters;
        address = n - RegisterMap::FirstInputRegister;
    } else if (RegisterMap::IsHoldingRegister(n)) {
        request = &ModbusClient::ReadHoldingRegisters;
        address = n - RegisterMap::FirstHoldingRegister;
    } else {
        return;
    }
    underBusLock(stop, [&] {
        try {
            countRequest();
            const std::vector<int> values = (this->*request)(address, 1);
            expectCount(values, 1);
            ++RXPackets;
            cell.PutValueToReadRegister(static_cast<std::uint16_t>(values[0]));
        } catch (const std::exception &) {
            // A failed single read leaves the cell as it was; the caller judges by its validity.
        }
    });
}

// A tool's write is a change to the ballast like the form's: the recording and the event log
// show it with what the register held before, whoever made it.
RequestOutcome VexoModbusClass::WriteRegisterNow(std::uint16_t number, std::uint16_t value,
                                                 std::stop_token stop)
{
    const std::optional<std::uint16_t> before =
        RegisterMap::IsHoldingRegister(number) ? holdingImageValue(number) : std::nullopt;
    RequestOutcome outcome = writeRegister(UnitIdentifier, number, value, std::move(stop));
    if (outcome.done())
        if (PassObserver *observer = mObserver.load())
            observer->writeAcknowledged(number, before, value);
    return outcome;
}

RequestOutcome VexoModbusClass::ReadRegistersNow(std::uint16_t first, int count,
                                                 std::vector<std::uint16_t> &values,
                                                 std::stop_token stop)
{
    return readRegisters(UnitIdentifier, first, count, values, std::move(stop));
}

void VexoModbusClass::readIdentity(const RegisterMap::Range &range, std::size_t maxChars,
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
        try {
            countRequest();
            const std::vector<int> values = ReadInputRegisters(range.start, range.count);
            expectCount(values, range.count);
            ++RXPackets;
            std::string decoded = DecodeIdentityText(values, maxChars);
            {
                std::lock_guard state(mStateLock);
                text = std::move(decoded);
            }
            isRead = true;
        } catch (const std::exception &error) {
            fail(failure, error);
            isRead = false;
        }
    });
}

void VexoModbusClass::ReadDeviceName(std::stop_token stop)
{
    readIdentity(RegisterMap::DeviceName, DeviceNameMaxChars, bDeviceNameIsRead, mDeviceName,
                 StatusCode::DeviceNameNotRead, stop);
}

void VexoModbusClass::ReadDeviceSoftVersion(std::stop_token stop)
{
    readIdentity(RegisterMap::SoftVersion, SoftVersionMaxChars, bDeviceSoftVersionIsRead,
                 mDeviceSoftVersion, StatusCode::SoftVersionNotRead, stop);
}

template <std::size_t N>
void VexoModbusClass::readBlock(std::vector<int> (ModbusClient::*request)(int, int),
                                const RegisterMap::Range &range,
                                std::array<std::optional<std::uint16_t>, N> &image,
                                std::atomic<bool> &isRead, StatusCode failure,
                                const std::stop_token &stop)
{
    static_assert(N > 0);
    underBusLock(stop, [&] {
        try {
            countRequest();
            const std::vector<int> values = (this->*request)(range.start, range.count);
            expectCount(values, range.count);
            ++RXPackets;
            std::lock_guard state(mStateLock);
            for (std::size_t i = 0; i < N; ++i)
                image[i] = static_cast<std::uint16_t>(values[i]);
            isRead = true;
        } catch (const std::exception &error) {
            fail(failure, error);
            isRead = false;
        }
    });
}

void VexoModbusClass::ReadWorkAnalogInputRegisters(std::stop_token stop)
{
    readBlock(&ModbusClient::ReadInputRegisters, RegisterMap::InputBlock, mInputImage,
              bWorkAnalogInputRegisterIsRead, StatusCode::InputRegistersNotRead, stop);
}

void VexoModbusClass::ReadWorkHoldingRegisters(std::stop_token stop)
{
    readBlock(&ModbusClient::ReadHoldingRegisters, RegisterMap::HoldingBlock, mHoldingImage,
              bWorkHoldingInputRegisterIsRead, StatusCode::HoldingRegistersNotRead, stop);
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

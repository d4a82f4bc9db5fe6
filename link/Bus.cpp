// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/Bus.h"

#include "link/RtuCodec.h"
#include "model/RegisterMap.h"

#include <optional>
#include <stdexcept>

namespace Project2 {

namespace {

// Runs single register reads and writes for whoever shares the line and turns the client's
// exceptions into RequestOutcome values. The public calls check the register number, wait for an
// idle turn on the lock and hand over to readHeld or writeHeld, which expect the lock to be held
// already. Both count the request before it is sent and the answer once it is accepted, so a
// request that fails on the line raises only the first counter. The guard classes at the end hold
// the lock, or change how others wait for it, until they are destroyed.
RequestOutcome outcomeOf(const ModbusError &error)
{
    RequestOutcome outcome;
    outcome.detail = error.what();
    switch (error.kind()) {
    case ModbusError::Kind::Exception:
        outcome.exceptionCode = error.exceptionCode();
        outcome.result =
            error.refused() ? RequestOutcome::Result::Refused : RequestOutcome::Result::LineFault;
        break;
    case ModbusError::Kind::NotConnected:
    case ModbusError::Kind::Open:
        outcome.result = RequestOutcome::Result::NotConnected;
        break;
    case ModbusError::Kind::Timeout:
        outcome.result = RequestOutcome::Result::LineFault;
        outcome.noAnswer = true;
        break;
    // A BadReply ends here, such as an answer with a different number of registers than was asked
    // for.
    default:
        outcome.result = RequestOutcome::Result::LineFault;
        break;
    }
    return outcome;
}

template <typename Request> RequestOutcome attempt(Request &&request)
{
    RequestOutcome outcome;
    try {
        request();
        // Set only after the request has returned, so an exception halfway through cannot leave a
        // success behind.
        outcome.result = RequestOutcome::Result::Done;
    } catch (const ModbusError &error) {
        outcome = outcomeOf(error);
    } catch (const std::exception &error) {
        outcome.result = RequestOutcome::Result::LineFault;
        outcome.detail = error.what();
    }
    return outcome;
}

// Function 04 for an input register, 03 for a holding one; none for any other number.
std::optional<std::uint8_t> readFunction(std::uint16_t first)
{
    if (RegisterMap::IsInputRegister(first))
        return Rtu::ReadInputRegisters;
    if (RegisterMap::IsHoldingRegister(first))
        return Rtu::ReadHoldingRegisters;
    return std::nullopt;
}

RequestOutcome notReadable(std::uint16_t first)
{
    RequestOutcome outcome;
    outcome.result = RequestOutcome::Result::Refused;
    outcome.detail = "register " + std::to_string(first) + " cannot be read";
    return outcome;
}

RequestOutcome notWritable(std::uint16_t number)
{
    RequestOutcome outcome;
    outcome.result = RequestOutcome::Result::Refused;
    outcome.detail = "register " + std::to_string(number) + " cannot be written";
    return outcome;
}

} // namespace

Bus::Bus() = default;
Bus::~Bus() = default;

// Such a request never reaches the line, so it is not counted as sent either: the window keeps
// the counts of the connection it closed.
void Bus::countRequest()
{
    if (!Connected())
        throw ModbusError(ModbusError::Kind::NotConnected, "the port is closed");
    ++TXPackets;
}

RequestOutcome Bus::writeRegister(int slave, std::uint16_t number, std::uint16_t value,
                                  std::stop_token stop)
{
    // Checked before the lock is asked for, so a wrong number is refused at once instead of after
    // a wait.
    if (!RegisterMap::IsHoldingRegister(number))
        return notWritable(number);
    RequestOutcome outcome;
    // If stop ends the wait, the lambda never runs and the outcome keeps its initial Stopped.
    underBusLockWhenIdle(stop, [&] { outcome = writeHeld(slave, number, value); });
    return outcome;
}

RequestOutcome Bus::readRegisters(int slave, std::uint16_t first, int count,
                                  std::vector<std::uint16_t> &values, std::stop_token stop)
{
    values.clear();
    if (!readFunction(first))
        return notReadable(first);
    RequestOutcome outcome;
    // lineBounds() is called inside the lambda, so the wait and retries are those set when the
    // turn comes, not when the request began to queue.
    underBusLockWhenIdle(stop,
                         [&] { outcome = readHeld(slave, first, count, values, lineBounds()); });
    return outcome;
}

RequestOutcome Bus::readRegisters(int slave, std::uint16_t first, int count,
                                  std::vector<std::uint16_t> &values, const RequestBounds &bounds,
                                  std::stop_token stop)
{
    values.clear();
    if (!readFunction(first))
        return notReadable(first);
    RequestOutcome outcome;
    underBusLockWhenIdle(stop, [&] { outcome = readHeld(slave, first, count, values, bounds); });
    return outcome;
}

ModbusClient::RequestBounds Bus::lineBounds() const
{
    RequestBounds bounds;
    bounds.timeoutMs = ConnectionTimeout;
    bounds.retries = NumberOfRetries;
    return bounds;
}

RequestOutcome Bus::writeHeld(int slave, std::uint16_t number, std::uint16_t value)
{
    // Checked here too, because a friend class that holds the lock can call this without passing
    // through writeRegister.
    if (!RegisterMap::IsHoldingRegister(number))
        return notWritable(number);
    return attempt([&] {
        countRequest();
        WriteSingleRegisterAt(slave, number - RegisterMap::FirstHoldingRegister, value);
        ++RXPackets;
    });
}

RequestOutcome Bus::readHeld(int slave, std::uint16_t first, int count,
                             std::vector<std::uint16_t> &values, const RequestBounds &bounds)
{
    values.clear();
    const std::optional<std::uint8_t> function = readFunction(first);
    if (!function)
        return notReadable(first);
    // The client takes an offset within the register kind: with input registers numbered from
    // 30001, register 30003 becomes address 2.
    const int address =
        first - (*function == Rtu::ReadInputRegisters ? RegisterMap::FirstInputRegister
                                                      : RegisterMap::FirstHoldingRegister);
    return attempt([&] {
        countRequest();
        const std::vector<int> answer = ReadRegistersAt(*function, slave, address, count, bounds);
        // Compared before anything is stored or counted, so a wrong-sized answer leaves values
        // empty and RXPackets unchanged.
        if (answer.size() != static_cast<std::size_t>(count))
            throw ModbusError(ModbusError::Kind::BadReply,
                              "answer with " + std::to_string(answer.size()) + " registers, " +
                                  std::to_string(count) + " asked for");
        ++RXPackets;
        for (int v : answer)
            values.push_back(static_cast<std::uint16_t>(v));
    });
}

BusSequence::BusSequence(Bus &bus)
    : mBus(bus)
{
    mBus.bLockModbus.reserve();
}

BusSequence::~BusSequence()
{
    mBus.bLockModbus.unreserve();
}

BusCourtesy::BusCourtesy(Bus &bus)
    : mBus(bus)
{
    // underBusLock looks at this count as each request starts, so the guard works from the next
    // request on. mOwedToOthers is not reset here, so that first wait can use a time measured
    // under an earlier guard.
    ++mBus.mCourtesies;
}

BusCourtesy::~BusCourtesy()
{
    --mBus.mCourtesies;
}

BusLock::BusLock(Bus &bus)
    : mLock(bus.bLockModbus)
{}

BusLock BusLock::tryFor(Bus &bus, std::chrono::milliseconds timeout)
{
    return BusLock(std::unique_lock(bus.bLockModbus, timeout));
}

BusLock BusLock::unlessStopped(Bus &bus, const std::stop_token &stop)
{
    // A deferred lock owns nothing, so its destructor releases nothing and ownsLock() is false.
    if (!bus.bLockModbus.lock(stop))
        return BusLock(std::unique_lock(bus.bLockModbus, std::defer_lock));
    // The mutex is already taken at this point; locking it again would wait forever, as it is not
    // recursive.
    return BusLock(std::unique_lock(bus.bLockModbus, std::adopt_lock));
}

void BusLock::unlock()
{
    // std::unique_lock throws when it unlocks without owning, so the check makes a second unlock()
    // do nothing.
    if (mLock.owns_lock())
        mLock.unlock();
}

} // namespace Project2

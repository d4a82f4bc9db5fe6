// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/Bus.h"

#include "link/RtuCodec.h"
#include "model/RegisterMap.h"

#include <stdexcept>

namespace Project2 {

namespace {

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
        outcome.result = RequestOutcome::Result::Done;
    } catch (const ModbusError &error) {
        outcome = outcomeOf(error);
    } catch (const std::exception &error) {
        outcome.result = RequestOutcome::Result::LineFault;
        outcome.detail = error.what();
    }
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
    RequestOutcome outcome;
    if (!RegisterMap::IsHoldingRegister(number)) {
        outcome.result = RequestOutcome::Result::Refused;
        outcome.detail = "register " + std::to_string(number) + " cannot be written";
        return outcome;
    }
    underBusLockWhenIdle(stop, [&] {
        outcome = attempt([&] {
            countRequest();
            WriteSingleRegisterAt(slave, number - RegisterMap::FirstHoldingRegister, value);
            ++RXPackets;
        });
    });
    return outcome;
}

RequestOutcome Bus::readRegisters(int slave, std::uint16_t first, int count,
                                  std::vector<std::uint16_t> &values, std::stop_token stop)
{
    RequestBounds bounds;
    bounds.timeoutMs = ConnectionTimeout;
    bounds.retries = NumberOfRetries;
    return readRegisters(slave, first, count, values, bounds, std::move(stop));
}

RequestOutcome Bus::readRegisters(int slave, std::uint16_t first, int count,
                                  std::vector<std::uint16_t> &values, const RequestBounds &bounds,
                                  std::stop_token stop)
{
    RequestOutcome outcome;
    values.clear();
    std::uint8_t function = 0;
    int address = 0;
    if (RegisterMap::IsInputRegister(first)) {
        function = Rtu::ReadInputRegisters;
        address = first - RegisterMap::FirstInputRegister;
    } else if (RegisterMap::IsHoldingRegister(first)) {
        function = Rtu::ReadHoldingRegisters;
        address = first - RegisterMap::FirstHoldingRegister;
    } else {
        outcome.result = RequestOutcome::Result::Refused;
        outcome.detail = "register " + std::to_string(first) + " cannot be read";
        return outcome;
    }
    underBusLockWhenIdle(stop, [&] {
        outcome = attempt([&] {
            countRequest();
            const std::vector<int> answer =
                ReadRegistersAt(function, slave, address, count, bounds);
            if (answer.size() != static_cast<std::size_t>(count))
                throw ModbusError(ModbusError::Kind::BadReply,
                                  "answer with " + std::to_string(answer.size()) + " registers, " +
                                      std::to_string(count) + " asked for");
            ++RXPackets;
            for (int v : answer)
                values.push_back(static_cast<std::uint16_t>(v));
        });
    });
    return outcome;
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

BusLock::BusLock(Bus &bus)
    : mLock(bus.bLockModbus)
{}

BusLock BusLock::tryFor(Bus &bus, std::chrono::milliseconds timeout)
{
    return BusLock(std::unique_lock(bus.bLockModbus, timeout));
}

BusLock BusLock::unlessStopped(Bus &bus, const std::stop_token &stop)
{
    if (!bus.bLockModbus.lock(stop))
        return BusLock(std::unique_lock(bus.bLockModbus, std::defer_lock));
    return BusLock(std::unique_lock(bus.bLockModbus, std::adopt_lock));
}

void BusLock::unlock()
{
    if (mLock.owns_lock())
        mLock.unlock();
}

} // namespace Project2

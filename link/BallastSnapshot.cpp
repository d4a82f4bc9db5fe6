// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/BallastSnapshot.h"

#include "link/IdentityText.h"
#include "model/RegisterMap.h"

#include <vector>

namespace Project2 {

namespace {

template <std::size_t N>
std::optional<std::uint16_t> element(const std::array<std::optional<std::uint16_t>, N> &image,
                                     std::uint16_t number, std::uint16_t first)
{
    const std::size_t index = number - first;
    return index < N ? image[index] : std::nullopt;
}

RequestOutcome readText(Bus &bus, int slave, const RegisterMap::Range &range, std::size_t maxChars,
                        std::string &text, const std::stop_token &stop)
{
    std::vector<std::uint16_t> values;
    const RequestOutcome outcome = bus.readRegisters(
        slave, static_cast<std::uint16_t>(RegisterMap::FirstInputRegister + range.start),
        range.count, values, stop);
    if (outcome.done())
        text = DecodeIdentityText(std::vector<int>(values.begin(), values.end()), maxChars);
    return outcome;
}

template <std::size_t N>
RequestOutcome readBlock(Bus &bus, int slave, std::uint16_t first, const RegisterMap::Range &range,
                         std::array<std::optional<std::uint16_t>, N> &image,
                         const std::stop_token &stop)
{
    std::vector<std::uint16_t> values;
    const RequestOutcome outcome = bus.readRegisters(
        slave, static_cast<std::uint16_t>(first + range.start), range.count, values, stop);
    if (outcome.done())
        for (std::size_t i = 0; i < N && i < values.size(); ++i)
            image[i] = values[i];
    return outcome;
}

} // namespace

std::optional<std::uint16_t> BallastSnapshot::value(const VexoDataClass &cell) const
{
    const std::uint16_t n = cell.GetAddress();
    if (RegisterMap::IsInputRegister(n))
        return element(input, n, RegisterMap::FirstInputRegister);
    if (RegisterMap::IsHoldingRegister(n))
        return element(holding, n, RegisterMap::FirstHoldingRegister);
    return std::nullopt;
}

RequestOutcome ReadBallast(Bus &bus, BallastSnapshot &snapshot, std::stop_token stop)
{
    RequestOutcome outcome;
    if (!snapshot.identityRead) {
        outcome = readText(bus, snapshot.slave, RegisterMap::DeviceName,
                           VexoModbusClass::DeviceNameMaxChars, snapshot.deviceName, stop);
        if (outcome.done())
            outcome = readText(bus, snapshot.slave, RegisterMap::SoftVersion,
                               VexoModbusClass::SoftVersionMaxChars, snapshot.softVersion, stop);
        if (!outcome.done())
            return outcome;
        snapshot.identityRead = true;
    }
    snapshot.blocksRead = false;
    outcome = readBlock(bus, snapshot.slave, RegisterMap::FirstInputRegister,
                        RegisterMap::InputBlock, snapshot.input, stop);
    if (outcome.done())
        outcome = readBlock(bus, snapshot.slave, RegisterMap::FirstHoldingRegister,
                            RegisterMap::HoldingBlock, snapshot.holding, stop);
    if (outcome.done()) {
        snapshot.blocksRead = true;
        snapshot.readAt = std::chrono::system_clock::now();
    }
    return outcome;
}

} // namespace Project2

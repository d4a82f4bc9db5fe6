// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/Bus.h"
#include "model/RegisterMap.h"
#include "model/ServiceLevel.h"
#include "model/VexoDataClass.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace Project2 {

// How a ballast's request gets its turn on the line.
enum class BusTurn {
    // As every user but the form's exchange: after a pass under way, letting other waiters go
    // first, so that the form's pass keeps its pace (Bus::readRegisters/writeRegister).
    BetweenPasses,
    // The caller holds the bus lock already: the form's exchange, which takes the lock itself
    // in its own turn and settles each outcome before it lets go of the line.
    Held,
};

// One ballast at one address on a Bus, as far as reading it goes: the two register blocks (each
// element found through the cell that names its register), the identity texts, the service
// level, any run of registers. Every program reads a ballast through this; BallastOnBus adds
// the requests that change it, so a program built to only read (the agent) links none of them.
//
// Requests never throw: each ends in a RequestOutcome, which says why when it is not done.
class BallastReader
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

    // Element i holds register 30001 + i (40001 + i); empty until its block was read.
    using InputImage = std::array<std::optional<std::uint16_t>, InputImageSize>;
    using HoldingImage = std::array<std::optional<std::uint16_t>, HoldingImageSize>;

    // A ballast at a fixed address.
    BallastReader(Bus &bus, int address, BusTurn turn = BusTurn::BetweenPasses);
    // A ballast whose address is a setting read at each request, so that a change while
    // connected applies to the next one (the form's ballast and its UnitIdentifier).
    BallastReader(Bus &bus, const std::atomic<int> &address, BusTurn turn = BusTurn::BetweenPasses);
    // The same ballast with another turn.
    BallastReader(const BallastReader &other, BusTurn turn);

    Bus &bus() const { return *mBus; }
    // The address the next request goes to.
    int address() const;
    BusTurn turn() const { return mTurn; }
    // This ballast's own wait and retries for its reads instead of the line's (a poller's short
    // wait, a finder's); writes keep the line's.
    void setReadBounds(const ModbusClient::RequestBounds &bounds) { mReadBounds = bounds; }

    // `count` registers from `first` (30001-39999 input, 40001-49999 holding) in one request.
    RequestOutcome readRegisters(std::uint16_t first, int count, std::vector<std::uint16_t> &values,
                                 std::stop_token stop = {}) const;
    // A whole block (30001.., 40001..) in one request; the image is left as it was unless done.
    RequestOutcome readInputBlock(InputImage &image, std::stop_token stop = {}) const;
    RequestOutcome readHoldingBlock(HoldingImage &image, std::stop_token stop = {}) const;
    // The type name and the firmware version (see IdentityText.h); `text` is left as it was
    // unless done.
    RequestOutcome readDeviceName(std::string &text, std::stop_token stop = {}) const;
    RequestOutcome readSoftVersion(std::string &text, std::stop_token stop = {}) const;
    // Both, the type name first; the first that fails ends it.
    RequestOutcome readIdentity(std::string &deviceName, std::string &softVersion,
                                std::stop_token stop = {}) const;
    // The level the login register reports; Normal unless done.
    RequestOutcome readServiceLevel(ServiceLevel &level, std::stop_token stop = {}) const;

    // The value of `cell`'s register in an image; empty when outside it or not read.
    static std::optional<std::uint16_t>
    valueIn(const InputImage &input, const HoldingImage &holding, const VexoDataClass &cell);

protected:
    // Runs `request(address)` in this ballast's turn; Stopped when it never started.
    template <typename Request>
    RequestOutcome inTurn(const std::stop_token &stop, Request &&request) const
    {
        RequestOutcome outcome;
        const auto run = [&] { outcome = request(address()); };
        switch (mTurn) {
        case BusTurn::BetweenPasses:
            mBus->underBusLockWhenIdle(stop, run);
            break;
        case BusTurn::Held:
            if (!stop.stop_requested())
                run();
            break;
        }
        return outcome;
    }

private:
    RequestOutcome readText(const RegisterMap::Range &range, std::size_t maxChars,
                            std::string &text, const std::stop_token &stop) const;

    Bus *mBus;
    int mFixedAddress = 0;
    const std::atomic<int> *mLiveAddress = nullptr;
    BusTurn mTurn;
    std::optional<ModbusClient::RequestBounds> mReadBounds;
};

} // namespace Project2

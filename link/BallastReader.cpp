// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/BallastReader.h"

#include "link/IdentityText.h"

#include <utility>

namespace Project2 {

namespace {

template <std::size_t N>
std::optional<std::uint16_t> element(const std::array<std::optional<std::uint16_t>, N> &image,
                                     std::uint16_t number, std::uint16_t first)
{
    // A number below `first` gives a negative difference, which becomes a huge size_t: first - 1
    // turns into the largest value. The one comparison with N therefore catches both ends.
    const std::size_t index = number - first;
    return index < N ? image[index] : std::nullopt;
}

// Reads a block into an image whose element 0 is register first + range.start. valueIn() counts
// from the table's first register instead, so the two agree only while the block's start is 0.
template <std::size_t N>
RequestOutcome
readBlock(const BallastReader &ballast, std::uint16_t first, const RegisterMap::Range &range,
          std::array<std::optional<std::uint16_t>, N> &image, const std::stop_token &stop)
{
    static_assert(N > 0);
    std::vector<std::uint16_t> values;
    const RequestOutcome outcome = ballast.readRegisters(
        static_cast<std::uint16_t>(first + range.start), range.count, values, stop);
    // A failed read leaves the image as it was, so old values stay in it and the caller must go by
    // the outcome. The double bound keeps the copy inside both the image and the answer.
    if (outcome.done())
        for (std::size_t i = 0; i < N && i < values.size(); ++i)
            image[i] = values[i];
    return outcome;
}

} // namespace

BallastReader::BallastReader(Bus &bus, int address, BusTurn turn)
    : mBus(&bus)
    , mFixedAddress(address)
    , mTurn(turn)
{}

// Only a pointer to the address is kept, so the atomic must outlive this reader and its copies.
BallastReader::BallastReader(Bus &bus, const std::atomic<int> &address, BusTurn turn)
    : mBus(&bus)
    , mLiveAddress(&address)
    , mTurn(turn)
{}

// Everything is taken over from the other reader first, then only the turn is replaced.
BallastReader::BallastReader(const BallastReader &other, BusTurn turn)
    : BallastReader(other)
{
    mTurn = turn;
}

int BallastReader::address() const
{
    // The live address is loaded anew on each call, so a change made by another thread is seen
    // without building a new reader.
    return mLiveAddress ? mLiveAddress->load() : mFixedAddress;
}

RequestOutcome BallastReader::readRegisters(std::uint16_t first, int count,
                                            std::vector<std::uint16_t> &values,
                                            std::stop_token stop) const
{
    // Cleared before the turn is asked for, so values of an earlier read do not survive a request
    // that never goes out.
    values.clear();
    return inTurn(stop, [&](int slave) {
        // The reader's own bounds go first when set; otherwise the line's are looked up at each
        // request.
        return mBus->readHeld(slave, first, count, values,
                              mReadBounds ? *mReadBounds : mBus->lineBounds());
    });
}

RequestOutcome BallastReader::readInputBlock(InputImage &image, std::stop_token stop) const
{
    return readBlock(*this, RegisterMap::FirstInputRegister, RegisterMap::InputBlock, image, stop);
}

RequestOutcome BallastReader::readHoldingBlock(HoldingImage &image, std::stop_token stop) const
{
    return readBlock(*this, RegisterMap::FirstHoldingRegister, RegisterMap::HoldingBlock, image,
                     stop);
}

RequestOutcome BallastReader::readText(const RegisterMap::Range &range, std::size_t maxChars,
                                       std::string &text, const std::stop_token &stop) const
{
    std::vector<std::uint16_t> values;
    const RequestOutcome outcome =
        readRegisters(static_cast<std::uint16_t>(RegisterMap::FirstInputRegister + range.start),
                      range.count, values, stop);
    // The text is replaced only after a good read; on failure the caller's string keeps what it
    // held.
    if (outcome.done())
        text = DecodeIdentityText(std::vector<int>(values.begin(), values.end()), maxChars);
    return outcome;
}

RequestOutcome BallastReader::readDeviceName(std::string &text, std::stop_token stop) const
{
    return readText(RegisterMap::DeviceName, DeviceNameMaxChars, text, stop);
}

RequestOutcome BallastReader::readSoftVersion(std::string &text, std::stop_token stop) const
{
    return readText(RegisterMap::SoftVersion, SoftVersionMaxChars, text, stop);
}

RequestOutcome BallastReader::readIdentity(std::string &deviceName, std::string &softVersion,
                                           std::stop_token stop) const
{
    // Two requests, one after the other: when the second fails, deviceName is already filled
    // although the outcome is a failure.
    RequestOutcome outcome = readDeviceName(deviceName, stop);
    if (outcome.done())
        outcome = readSoftVersion(softVersion, stop);
    return outcome;
}

RequestOutcome BallastReader::readServiceLevel(ServiceLevel &level, std::stop_token stop) const
{
    std::vector<std::uint16_t> login;
    const RequestOutcome outcome =
        readRegisters(InputServiceLogin.GetAddress(), 1, login, std::move(stop));
    // Normal stands both for a ballast that reports it and for a failed read, so only the outcome
    // tells them apart. login[0] is touched only after a good read.
    level = outcome.done() ? serviceLevelFromLogin(login[0]) : ServiceLevel::Normal;
    return outcome;
}

std::optional<std::uint16_t> BallastReader::valueIn(const InputImage &input,
                                                    const HoldingImage &holding,
                                                    const VexoDataClass &cell)
{
    const std::uint16_t n = cell.GetAddress();
    if (RegisterMap::IsInputRegister(n))
        return element(input, n, RegisterMap::FirstInputRegister);
    if (RegisterMap::IsHoldingRegister(n))
        return element(holding, n, RegisterMap::FirstHoldingRegister);
    // Empty for a register of neither table, just as for one whose image element was never filled.
    return std::nullopt;
}

} // namespace Project2

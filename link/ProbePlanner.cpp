// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/ProbePlanner.h"

#include "link/LinkTiming.h"
#include "link/RtuCodec.h"

#include <algorithm>

namespace Project2 {

namespace {

constexpr int MinAddress = MinSlaveAddress;
constexpr int MaxAddress = MaxSlaveAddress;
// How often sites use a rate, most often first; a rate of the ballast's that is not ranked here
// comes after these, in rising order.
constexpr std::array<int, 8> CommonRates{9600, 19200, 38400, 57600, 115200, 4800, 2400, 1200};
// A ballast's own turnaround plus the latency timer of a USB serial adapter (16 ms on FTDI).
// A slower ballast is not lost: its late answer is heard and confirmed with a longer wait.
constexpr auto AnswerAllowance = std::chrono::milliseconds(20);
// The probe's answer: slave, function, byte count, one register, CRC. An adapter may hand it
// over only once it is complete.
constexpr int AnswerBytes = 7;
// What a probe that heard nothing spends before it talks: the client waits for the line to
// be quiet that long after a failure (its adapter-latency allowance).
constexpr auto QuietBeforeProbe = std::chrono::milliseconds(20);
constexpr std::size_t RequestBytes = 8;

constexpr std::array<SerialParity, 4> FramingParity{SerialParity::None, SerialParity::Even,
                                                    SerialParity::Odd, SerialParity::None};
constexpr std::array<SerialStopBits, 4> FramingStop{SerialStopBits::One, SerialStopBits::One,
                                                    SerialStopBits::One, SerialStopBits::Two};

// Neighbouring rates in rising order: a device heard at one of them may well be at the other.
std::vector<int> neighbours(int baud)
{
    const auto &rising = BaudRates;
    const auto at = std::find(rising.begin(), rising.end(), baud);
    std::vector<int> out;
    if (at == rising.end())
        return out;
    if (at != rising.begin())
        out.push_back(*(at - 1));
    if (at + 1 != rising.end())
        out.push_back(*(at + 1));
    return out;
}

} // namespace

bool sameLine(const LineSettings &a, const LineSettings &b)
{
    return a == b;
}

std::vector<int> ProbePlanner::rates()
{
    auto rank = [](int baud) {
        return std::find(CommonRates.begin(), CommonRates.end(), baud) - CommonRates.begin();
    };
    std::vector<int> out(BaudRates.begin(), BaudRates.end());
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) { return rank(a) < rank(b); });
    return out;
}

std::vector<LineSettings> ProbePlanner::allSettings(const LineSettings &factory)
{
    std::vector<LineSettings> out{factory};
    for (const int baud : rates())
        for (std::size_t f = 0; f < FramingParity.size(); ++f) {
            const LineSettings s{baud, FramingParity[f], FramingStop[f]};
            if (!sameLine(s, factory))
                out.push_back(s);
        }
    return out;
}

ProbePlanner::ProbePlanner(Options options)
    : mOptions(options)
{
    mOptions.firstAddress = std::clamp(mOptions.firstAddress, MinAddress, MaxAddress);
    mOptions.lastAddress = std::clamp(mOptions.lastAddress, mOptions.firstAddress, MaxAddress);
    const auto inRange = [&](int address) {
        return !mOptions.everyAddress ||
               (address >= mOptions.firstAddress && address <= mOptions.lastAddress);
    };
    std::vector<std::uint8_t> likely;
    for (const auto address :
         {std::optional<std::uint8_t>(mOptions.factoryAddress), mOptions.enteredAddress})
        if (address && inRange(*address) &&
            std::find(likely.begin(), likely.end(), *address) == likely.end())
            likely.push_back(*address);

    std::vector<LineSettings> settings = allSettings(mOptions.factory);
    if (mOptions.entered) {
        const auto at = std::find(settings.begin(), settings.end(), *mOptions.entered);
        if (at != settings.end() && at != settings.begin()) {
            settings.erase(at);
            settings.insert(settings.begin() + 1, *mOptions.entered);
        }
    }
    if (mOptions.onlyRate)
        std::erase_if(settings,
                      [&](const LineSettings &s) { return s.baud != *mOptions.onlyRate; });

    for (const LineSettings &s : settings)
        for (const std::uint8_t address : likely)
            mLikely.push_back({s, address});
    if (mOptions.everyAddress) {
        for (int a = mOptions.firstAddress; a <= mOptions.lastAddress; ++a)
            if (std::find(likely.begin(), likely.end(), a) == likely.end())
                mSweepAddresses.push_back(static_cast<std::uint8_t>(a));
        if (!mSweepAddresses.empty())
            mToSweep.assign(settings.begin(), settings.end());
    }
}

std::chrono::milliseconds ProbePlanner::timeoutFor(const LineSettings &line)
{
    const int bits = line.bitsPerCharacter();
    const auto needed = Rtu::interFrameGap(line.baud, bits) +
                        Rtu::characterTime(line.baud, bits) * AnswerBytes + AnswerAllowance;
    const auto ceiling = std::chrono::milliseconds(
        ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(line.baud)));
    return std::min(ceiling, std::chrono::ceil<std::chrono::milliseconds>(needed));
}

std::chrono::microseconds ProbePlanner::silentProbeCost(const LineSettings &line)
{
    const int bits = line.bitsPerCharacter();
    return QuietBeforeProbe + Rtu::characterTime(line.baud, bits) * static_cast<int>(RequestBytes) +
           timeoutFor(line);
}

std::optional<Probe> ProbePlanner::next()
{
    if (!mLikely.empty()) {
        const Likely probe = mLikely.front();
        mLikely.pop_front();
        ++mDone;
        return Probe{probe.line, probe.address, timeoutFor(probe.line)};
    }
    for (;;) {
        if (!mSweeping) {
            if (mToSweep.empty())
                return std::nullopt;
            mSweeping = mToSweep.front();
            mToSweep.pop_front();
            mNextSweep = 0;
        }
        if (mNextSweep >= mSweepAddresses.size()) {
            mSweeping.reset();
            continue;
        }
        ++mDone;
        return Probe{*mSweeping, mSweepAddresses[mNextSweep++], timeoutFor(*mSweeping)};
    }
}

template <typename T, typename LineOf>
void ProbePlanner::promote(std::deque<T> &queue, const LineSettings &heard, LineOf lineOf)
{
    // Stable: the same rate first, then its neighbours, each in their usual order.
    const auto n = neighbours(heard.baud);
    auto rank = [&](const T &item) {
        const LineSettings &s = lineOf(item);
        if (s.baud == heard.baud)
            return 0;
        return std::find(n.begin(), n.end(), s.baud) != n.end() ? 1 : 2;
    };
    std::stable_sort(queue.begin(), queue.end(),
                     [&](const T &a, const T &b) { return rank(a) < rank(b); });
}

void ProbePlanner::heardGarbage(const LineSettings &line)
{
    promote(mLikely, line, [](const Likely &l) -> const LineSettings & { return l.line; });
    // The sweep tries the garbled setting itself first too: the device may talk there at
    // another address.
    auto rankSame = [&](const LineSettings &s) { return sameLine(s, line) ? 0 : 1; };
    promote(mToSweep, line, [](const LineSettings &s) -> const LineSettings & { return s; });
    std::stable_sort(
        mToSweep.begin(), mToSweep.end(),
        [&](const LineSettings &a, const LineSettings &b) { return rankSame(a) < rankSame(b); });
}

void ProbePlanner::found(const LineSettings &line)
{
    // The other likely addresses at these settings are still worth asking; nothing else is.
    std::erase_if(mLikely, [&](const Likely &l) { return !sameLine(l.line, line); });
    if (mSweeping && sameLine(*mSweeping, line)) {
        mToSweep.clear();
        return;
    }
    mSweeping.reset();
    mToSweep.clear();
    if (mOptions.everyAddress && !mSweepAddresses.empty())
        mToSweep.push_back(line);
}

int ProbePlanner::sweepLeftInCurrent() const
{
    if (!mSweeping)
        return 0;
    return static_cast<int>(mSweepAddresses.size() - std::min(mNextSweep, mSweepAddresses.size()));
}

std::size_t ProbePlanner::remaining() const
{
    return mLikely.size() + mToSweep.size() * mSweepAddresses.size() +
           static_cast<std::size_t>(sweepLeftInCurrent());
}

std::chrono::milliseconds ProbePlanner::timeLeft() const
{
    std::chrono::microseconds total{0};
    for (const Likely &l : mLikely)
        total += silentProbeCost(l.line);
    for (const auto &s : mToSweep)
        total += silentProbeCost(s) * static_cast<int>(mSweepAddresses.size());
    if (mSweeping)
        total += silentProbeCost(*mSweeping) * sweepLeftInCurrent();
    return std::chrono::ceil<std::chrono::milliseconds>(total);
}

} // namespace Project2

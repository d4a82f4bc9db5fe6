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
    const auto all = allSettings(options.factory);
    mAtFactoryAddress.assign(all.begin(), all.end());
    if (options.everyAddress)
        mToSweep.assign(all.begin(), all.end());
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
    if (!mAtFactoryAddress.empty()) {
        const LineSettings line = mAtFactoryAddress.front();
        mAtFactoryAddress.pop_front();
        ++mDone;
        return Probe{line, mOptions.factoryAddress, timeoutFor(line)};
    }
    for (;;) {
        if (!mSweeping) {
            if (mToSweep.empty())
                return std::nullopt;
            mSweeping = mToSweep.front();
            mToSweep.pop_front();
            mNextAddress = MinAddress;
        }
        if (mNextAddress == mOptions.factoryAddress) // asked in the first stage
            ++mNextAddress;
        if (mNextAddress > MaxAddress) {
            mSweeping.reset();
            continue;
        }
        ++mDone;
        return Probe{*mSweeping, static_cast<std::uint8_t>(mNextAddress++), timeoutFor(*mSweeping)};
    }
}

void ProbePlanner::promote(std::deque<LineSettings> &queue, const LineSettings &heard) const
{
    // Stable: the same rate first, then its neighbours, each in their usual order.
    auto rank = [&](const LineSettings &s) {
        if (s.baud == heard.baud)
            return 0;
        const auto n = neighbours(heard.baud);
        return std::find(n.begin(), n.end(), s.baud) != n.end() ? 1 : 2;
    };
    std::stable_sort(queue.begin(), queue.end(), [&](const LineSettings &a, const LineSettings &b) {
        return rank(a) < rank(b);
    });
}

void ProbePlanner::heardGarbage(const LineSettings &line)
{
    promote(mAtFactoryAddress, line);
    // The sweep tries the garbled setting itself first too: the device may talk there at
    // another address.
    auto rankSame = [&](const LineSettings &s) { return sameLine(s, line) ? 0 : 1; };
    promote(mToSweep, line);
    std::stable_sort(
        mToSweep.begin(), mToSweep.end(),
        [&](const LineSettings &a, const LineSettings &b) { return rankSame(a) < rankSame(b); });
}

void ProbePlanner::found(const LineSettings &line)
{
    mAtFactoryAddress.clear();
    if (mSweeping && sameLine(*mSweeping, line)) {
        mToSweep.clear();
        return;
    }
    mSweeping.reset();
    mToSweep.clear();
    if (mOptions.everyAddress)
        mToSweep.push_back(line);
}

std::size_t ProbePlanner::remaining() const
{
    const std::size_t perSetting = MaxAddress - MinAddress; // every address but the factory one
    std::size_t n = mAtFactoryAddress.size() + mToSweep.size() * perSetting;
    if (mSweeping) {
        const int left = MaxAddress - mNextAddress + 1;
        n += static_cast<std::size_t>(std::max(0, left)) -
             (mNextAddress <= mOptions.factoryAddress ? 1 : 0);
    }
    return n;
}

std::chrono::milliseconds ProbePlanner::timeLeft() const
{
    std::chrono::microseconds total{0};
    for (const auto &s : mAtFactoryAddress)
        total += silentProbeCost(s);
    for (const auto &s : mToSweep)
        total += silentProbeCost(s) * (MaxAddress - MinAddress);
    if (mSweeping) {
        int left = MaxAddress - mNextAddress + 1;
        if (mNextAddress <= mOptions.factoryAddress)
            --left;
        total += silentProbeCost(*mSweeping) * std::max(0, left);
    }
    return std::chrono::ceil<std::chrono::milliseconds>(total);
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sim/BallastModel.h"
#include "sim/FaultInjector.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Project2::Sim {

struct SlaveStats
{
    std::uint64_t frames = 0;     // everything delimited by silence
    std::uint64_t broken = 0;     // too short or failed CRC
    std::uint64_t foreign = 0;    // for another slave
    std::uint64_t broadcasts = 0; // slave address 0
    std::uint64_t requests = 0;   // for this ballast, good CRC
    std::uint64_t replies = 0;
    std::uint64_t exceptions = 0; // replies that were exception frames
    std::array<std::uint64_t, 256> perFunction{};
};

// Counts that belong to the line rather than to a ballast on it.
struct LineStats
{
    std::uint64_t gapViolations = 0;
    // How far behind its time the latest reply left at worst: the machine, not the ballast,
    // was late (a busy computer cannot keep a pty's timing).
    std::uint64_t maxReplyLagUs = 0;
    std::uint64_t collisions = 0; // requests that two ballasts at one address answered
};

// The Modbus RTU slave: one frame in, at most one reply out. Pure request handling; timing and
// I/O belong to the loop around it.
class SlaveEngine
{
public:
    SlaveEngine(BallastModel &model, FaultInjector &faults)
        : mModel(model)
        , mFaults(faults)
    {}

    struct Reply
    {
        std::vector<std::uint8_t> bytes; // empty: stay silent
        std::chrono::milliseconds delay{0};
    };
    Reply handleFrame(std::span<const std::uint8_t> frame);

    // A silent ballast hears nothing: as if its cable were cut.
    void setSilent(bool silent) { mSilent = silent; }
    bool silent() const { return mSilent; }

    // Accepted writes from the line, in order, while the log is on.
    void setWriteLog(bool on);
    std::vector<std::pair<int, std::uint16_t>> takeWrites();

    const SlaveStats &stats() const { return mStats; }
    // This ballast's counts with those of the line it is on.
    std::string describeStats(const LineStats &line) const;

private:
    std::vector<std::uint8_t> answer(std::uint8_t slave, std::uint8_t function,
                                     std::uint16_t address, std::uint16_t value, bool wellFormed);
    std::vector<std::uint8_t> read(std::uint8_t slave, std::uint8_t function, std::uint16_t address,
                                   std::uint16_t count);
    std::vector<std::uint8_t> writeSingle(std::uint8_t slave, std::uint16_t address,
                                          std::uint16_t value);
    void logWrite(int registerNumber, std::uint16_t value);

    static constexpr std::size_t WriteLogLimit = 100000;

    BallastModel &mModel;
    FaultInjector &mFaults;
    SlaveStats mStats;
    bool mSilent = false;
    bool mLogWrites = false;
    std::vector<std::pair<int, std::uint16_t>> mWrites;
};

} // namespace Project2::Sim

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/BallastReader.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

namespace Project2 {

// What became of one write that was read back.
struct WriteReadBack
{
    enum class Outcome {
        Took,         // written and read back as written
        Changed,      // written, but the ballast holds another value (readBack)
        Refused,      // the ballast answered with an exception (exceptionCode)
        NotWritten,   // the line failed on every try
        Unconfirmed,  // written, but the read-back failed on every try
        NotAttempted, // not tried: stopped before it went out
    };
    Outcome outcome = Outcome::NotAttempted;
    std::optional<std::uint16_t> readBack;
    int exceptionCode = 0;
    std::string detail;
};

// A ballast's login as a job found it and what it asked for.
struct BallastLogin
{
    ServiceLevel before = ServiceLevel::Normal;
    ServiceLevel now = ServiceLevel::Normal;
    bool changed = false; // a code was written: leaveLevel() gives the old level back
};

// Who hears of every write a ballast took, while the bus lock is still held (the form's link,
// which tells its recorder). Must return quickly: the next request waits.
class WriteWitness
{
public:
    virtual void writeTook(std::uint16_t number, std::uint16_t value) = 0;

protected:
    ~WriteWitness() = default;
};

// One ballast at one address on a Bus: everything BallastReader reads, and the requests that
// change it: a write, a write that is read back with its retries, the service login and logout
// by the level's rule, the reset commands. The one implementation of each for every program;
// the form's link holds one for the form's ballast.
class BallastOnBus : public BallastReader
{
public:
    using BallastReader::BallastReader;
    BallastOnBus(const BallastOnBus &other, BusTurn turn);

    // Who hears of this ballast's writes (none by default); must outlive it.
    void setWitness(WriteWitness *witness) { mWitness = witness; }

    // One request. Holding registers only (40001-49999).
    RequestOutcome writeRegister(std::uint16_t number, std::uint16_t value,
                                 std::stop_token stop = {}) const;

    // Writes one value and reads it back, up to `attempts` tries each, a line fault being worth
    // another try (a write whose answer was lost may have been carried out; writing the same
    // value again is harmless, and the read-back says what the ballast holds in the end). The
    // stop is looked at before the write only: a write that went out is always read back.
    WriteReadBack writeAndReadBack(std::uint16_t number, std::uint16_t value, int attempts,
                                   std::stop_token stop = {}) const;

    // Writes the code of `level` (0 for Normal) and reads back the level the ballast reports,
    // which is lower than asked for when it refuses the code. The read-back is not stoppable:
    // once the code went out, what the ballast made of it is always learnt.
    RequestOutcome requestLevel(ServiceLevel level, ServiceLevel &now,
                                std::stop_token stop = {}) const;
    // Reads the level and, when it does not allow `wanted`, asks for `wanted`. Refused (exception
    // code 0) when the ballast does not accept the code.
    RequestOutcome enterLevel(ServiceLevel wanted, BallastLogin &login,
                              std::stop_token stop = {}) const;
    // Gives the ballast back the level it had before enterLevel() changed it (two tries). Not
    // stoppable, so no ballast stays in service mode because a job was cancelled.
    RequestOutcome leaveLevel(const BallastLogin &login) const;

    // The reset commands: the lamp's operating time (service level), the maximum marks (super
    // service). One write each of the command's code.
    RequestOutcome resetLampResource(std::stop_token stop = {}) const;
    RequestOutcome resetMaxPoints(std::stop_token stop = {}) const;

private:
    WriteWitness *mWitness = nullptr;
};

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sim/Ballast.h"
#include "sim/SlaveLine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Project2::Sim {

// What one ballast on the line is made of, wherever it was built.
struct BallastParts
{
    BallastModel *model = nullptr;
    SlaveEngine *engine = nullptr;
    FaultInjector *faults = nullptr;

    int address() const { return model->line().address; }
};

// A ballast's line settings that a save changed.
struct LineChange
{
    std::size_t index = 0;
    SlaveLine before;
    SlaveLine after;
};

// The ballasts on one RS-485 line. Every ballast hears every frame, as on the wire, and only
// the one it is addressed to answers; an address no ballast has stays unanswered. Two ballasts
// at one address (a restore that copied another's address) answer together and spoil each
// other's reply.
//
// A line of one ballast follows that ballast's saved line settings. A line of several keeps the
// settings it was started with: a ballast saved to another rate hears only noise from then on.
class BallastLine
{
public:
    // `settings`: the line's rate, parity and stop bits (its address is not used).
    BallastLine(std::vector<std::unique_ptr<Ballast>> ballasts, const SlaveLine &settings);
    // One ballast built elsewhere.
    BallastLine(BallastModel &model, SlaveEngine &engine, FaultInjector &faults);

    std::size_t size() const { return mParts.size(); }
    bool several() const { return mParts.size() > 1; }
    BallastParts &operator[](std::size_t i) { return mParts.at(i); }
    const BallastParts &operator[](std::size_t i) const { return mParts.at(i); }
    // The first ballast, in the order given, that answers at `address` now.
    std::optional<std::size_t> indexAt(int address) const;
    // "1-12", "1,3,7-9": the ballasts' addresses now, in the order given.
    std::string describeAddresses() const;

    // The settings the line runs at.
    const SlaveLine &settings() const;
    // False for a ballast whose saved rate, parity or stop bits are not the line's.
    bool hears(std::size_t i) const;

    SlaveEngine::Reply handleFrame(std::span<const std::uint8_t> frame);
    // Noise too long to be any frame: every ballast that hears the line counts a broken one.
    void noteBrokenFrame();
    void advance(double seconds);
    std::vector<LineChange> takeLineChanges();
    // An address at which two ballasts answered together for the first time, once.
    std::optional<int> takeNewCollision();

    void noteGapViolation() { ++mStats.gapViolations; }
    void noteReplyLag(std::uint64_t us);
    const LineStats &stats() const { return mStats; }
    std::uint64_t requests() const;
    std::uint64_t replies() const;

private:
    std::vector<std::unique_ptr<Ballast>> mOwned;
    std::vector<BallastParts> mParts;
    std::vector<SlaveLine> mLines; // as each ballast's line was before its latest change
    SlaveLine mSettings;
    LineStats mStats;
    std::set<int> mCollided;
    std::optional<int> mNewCollision;
};

// Address lists as the command line and the console take them: "100", "1-12", "1,3,7",
// "1-4,9,12-14"; each address 1..247 and none twice. Empty with `error` set when refused.
std::vector<std::uint8_t> parseAddressList(std::string_view text, std::string &error);
// The opposite: runs of consecutive addresses as ranges, in the order given.
std::string formatAddressList(const std::vector<std::uint8_t> &addresses);

} // namespace Project2::Sim

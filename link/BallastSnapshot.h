// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/BallastReader.h"
#include "model/VexoDataClass.h"

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>

namespace Project2 {

// Another ballast on the line as one read saw it: its identity and its two register blocks,
// plainly. The register cells stay the form's ballast's alone; a value is found here through the
// same register table (a cell names its register), never through a second map.
struct BallastSnapshot
{
    int slave = 0;
    std::string deviceName;
    std::string softVersion;
    BallastReader::InputImage input{};
    BallastReader::HoldingImage holding{};
    bool identityRead = false;
    bool blocksRead = false;
    std::chrono::system_clock::time_point readAt{}; // of the last complete block read

    // The value of `cell`'s register in this ballast; empty when its block was not read.
    std::optional<std::uint16_t> value(const VexoDataClass &cell) const;
};

// Reads `snapshot.slave`'s identity (unless already read) and both blocks through `bus` (a
// BallastReader at that address), one request at a time under the bus lock, between the other
// users' requests. The first request that fails ends the read with its outcome; what was read
// before it stays.
RequestOutcome ReadBallast(Bus &bus, BallastSnapshot &snapshot, std::stop_token stop = {});
// The same through a reader of that ballast (its own wait, its own turn).
RequestOutcome ReadBallast(const BallastReader &ballast, BallastSnapshot &snapshot,
                           std::stop_token stop = {});

} // namespace Project2

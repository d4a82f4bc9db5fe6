// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/BallastSnapshot.h"

#include <utility>

namespace Project2 {

// Fills a snapshot of one ballast with up to four requests, the identity texts first and the
// register blocks after, and looks single values up in the stored images by cell.
std::optional<std::uint16_t> BallastSnapshot::value(const VexoDataClass &cell) const
{
    return BallastReader::valueIn(input, holding, cell);
}

RequestOutcome ReadBallast(Bus &bus, BallastSnapshot &snapshot, std::stop_token stop)
{
    return ReadBallast(BallastReader(bus, snapshot.slave), snapshot, std::move(stop));
}

RequestOutcome ReadBallast(const BallastReader &ballast, BallastSnapshot &snapshot,
                           std::stop_token stop)
{
    RequestOutcome outcome;
    if (!snapshot.identityRead) {
        outcome = ballast.readIdentity(snapshot.deviceName, snapshot.softVersion, stop);
        if (!outcome.done())
            return outcome;
        snapshot.identityRead = true;
    }
    // Cleared before the first block request, so a failure in either block leaves it false even
    // after an earlier complete read. The images may then pair a new input block with an older
    // holding block.
    snapshot.blocksRead = false;
    outcome = ballast.readInputBlock(snapshot.input, stop);
    if (outcome.done())
        outcome = ballast.readHoldingBlock(snapshot.holding, stop);
    if (outcome.done()) {
        snapshot.blocksRead = true;
        snapshot.readAt = std::chrono::system_clock::now();
    }
    return outcome;
}

} // namespace Project2

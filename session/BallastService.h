// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/RestoreRun.h"
#include "link/Bus.h"
#include "model/ServiceLevel.h"

#include <cstdint>
#include <stop_token>

// Service-level work on any ballast of the shared line, by its own address: the login a batch
// needs and gives back, and a write that is read back. The form's ballast keeps its own login
// through the form.
namespace Project2 {

// A ballast's login as a batch found it and what it asked for.
struct BallastLogin
{
    ServiceLevel before = ServiceLevel::Normal;
    ServiceLevel now = ServiceLevel::Normal;
    bool changed = false; // the batch wrote a code: leaveLevel() gives the old level back
};

// Reads the ballast's level and, when it is below `wanted`, writes the code of `wanted` and
// reads the level back. Refused (exception code 0) when the ballast does not accept the code.
RequestOutcome EnterLevel(Bus &bus, int slave, ServiceLevel wanted, BallastLogin &login,
                          const std::stop_token &stop);
// Gives the ballast back the level it had; not stoppable, so no ballast stays in service mode
// because a batch was cancelled.
RequestOutcome LeaveLevel(Bus &bus, int slave, const BallastLogin &login);

// Writes one value and reads it back (up to `attempts` tries each, a lost answer being worth
// another): Took, Changed, Refused, NotWritten, Unconfirmed or, when stopped before it went out,
// NotAttempted. A write that went out is always read back.
void WriteAndReadBack(Bus &bus, int slave, Backup::WriteResult &result, int attempts,
                      const std::stop_token &stop);

} // namespace Project2

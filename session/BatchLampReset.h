// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "session/BatchJob.h"

namespace Project2 {

// The lamp's operating time set back to zero after a relamping, in super-service mode: the time
// read before (for the report: it cannot be had back), the reset command, the time read after.
// Done when it reads 0 h 0 min afterwards, Differs when the ballast took the command but still
// counts. The ballast is given back the login it had.
BatchJob::Action LampResetAction(Bus &bus);

} // namespace Project2

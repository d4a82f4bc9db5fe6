// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/RestorePlan.h"
#include "link/VexoModbusClass.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace Project2::Backup {

// What became of one planned write.
struct WriteResult
{
    enum class Outcome {
        Took,         // written and read back as written
        Changed,      // written, but the ballast holds another value (readBack)
        Refused,      // the ballast answered with an exception (exceptionCode)
        NotWritten,   // the line failed on every try
        Unconfirmed,  // written, but the read-back failed on every try
        NotAttempted, // not tried: the line was lost before, or the restore was stopped
    };
    const StoredSetting *setting = nullptr;
    std::uint16_t value = 0;
    Outcome outcome = Outcome::NotAttempted;
    std::optional<std::uint16_t> readBack;
    int exceptionCode = 0;
    std::string detail;
};

struct RestoreReport
{
    std::vector<WriteResult> writes; // one per planned write, in the plan's order
    bool stopped = false;            // a stop request ended it early
    bool lineLost = false;           // a line fault ended it early

    std::size_t count(WriteResult::Outcome outcome) const;
    bool allTook() const { return count(WriteResult::Outcome::Took) == writes.size(); }
};

struct RestoreOptions
{
    int attempts = 3; // tries of each request before the line counts as lost
    // Called after each setting, e.g. for a progress line.
    std::function<void(const WriteResult &)> progress;
};

// Writes the plan's settings one by one through the device link and reads each back. A refused
// plan writes nothing. A stop request is looked at before each setting, never inside one: a
// setting that was written is always read back. After a line fault that outlasts every try, the
// remaining settings are not tried and are reported as such, so none is dropped silently.
RestoreReport RunRestore(VexoModbusClass &link, const RestorePlan &plan, std::stop_token stop = {},
                         const RestoreOptions &options = {});

} // namespace Project2::Backup

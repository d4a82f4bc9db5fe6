// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/LineAddressCheck.h"
#include "backup/RestorePlan.h"
#include "link/BallastOnBus.h"
#include "link/VexoModbusClass.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace Project2::Backup {

// What became of one planned write; NotAttempted also when an earlier write found the line lost.
struct WriteResult : WriteReadBack
{
    const StoredSetting *setting = nullptr;
    std::uint16_t value = 0;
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
    // Called once before the first write with the number planned, then after each setting, e.g.
    // for a progress line.
    std::function<void(std::size_t planned)> started;
    std::function<void(const WriteResult &)> progress;
};

// Writes the plan's settings one by one to the ballast and reads each back. A refused
// plan writes nothing. A stop request is looked at before each setting, never inside one: a
// setting that was written is always read back. After a line fault that outlasts every try, the
// remaining settings are not tried and are reported as such, so none is dropped silently.
RestoreReport RunRestore(const BallastOnBus &ballast, const RestorePlan &plan,
                         std::stop_token stop = {}, const RestoreOptions &options = {});

// A file's restore from beginning to end, for the compare window and `vexo-cli restore` alike:
// the ballast's settings read now (not taken from the last exchange pass), the plan made from
// them, a refused plan or a file's address that another device holds stopping it before any
// write, then RunRestore(). Blocks for every request: it runs on the thread that talks on the
// line (a session's exchange thread, a command's own).
struct FileRestore
{
    enum class End {
        NotRead,        // the ballast's settings could not be read (or a stop came first): nothing
                        // written
        Refused,        // a value of the file is out of range: nothing written
        AddressNotFree, // the file's address is taken or could not be checked: nothing written
        Ran,            // the plan's writes were tried (see report)
    };
    End end = End::NotRead;
    RequestOutcome read; // of the settings' read
    RestorePlan plan;
    RestoreReport report;
    std::optional<std::uint16_t> newAddress; // the file's address, checked on the line
    AddressCheck addressCheck;
};

FileRestore RestoreFile(VexoModbusClass &link, const SettingsFile &file, Level level,
                        LineSettingsPolicy policy, std::stop_token stop = {},
                        const RestoreOptions &options = {});

} // namespace Project2::Backup

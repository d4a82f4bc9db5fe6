// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/LineCodes.h"
#include "session/BatchJob.h"

#include <map>
#include <string>

namespace Project2 {

// Every ballast backed up into one folder, one settings file each, named by address, type and
// date ("007_VEXO-150_2026-12-14.vexo.json"), so a plant's files sort by address and each says
// whose it is.
struct BackupTarget
{
    std::string folder; // must exist
    Endpoint line;      // the line as the files record it; each file takes its ballast's address
    std::string toolName;
    std::string date;                 // YYYY-MM-DD of the file names; empty: today (UTC)
    std::map<int, std::string> names; // what the engineer calls the ballasts, by address
};

// The file's name, for a batch and for the one ballast the window saves alike, so a ballast's
// file is called the same whichever way it was backed up. `date` is YYYY-MM-DD; empty: today
// (UTC, as the file's own time stamp). The ballast's own words become part of it: only letters,
// digits, '-' and '_' are kept, so a type can never name another folder or a hidden file.
std::string BackupFileName(int address, const std::string &deviceType,
                           const std::string &date = {});

BatchJob::Action BackupAction(Bus &bus, BackupTarget target);

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cli/Command.h"
#include "cli/LineOptions.h"

#include <string>
#include <vector>

namespace Project2::Cli {

// The command line taken apart: the line options before the command, the command, and the
// command's own words after it. A later option of the line (a TCP address, -v) is one more
// option in TakeLineOptions; a later command is one more row of Commands().
struct CommandLine
{
    enum class Request { Run, Help, Version, Error };
    Request request = Request::Error;
    LineOptions line;
    const CommandEntry *command = nullptr;
    std::vector<std::string> commandWords;
    std::string error; // for Error
};

CommandLine ParseCommandLine(const std::vector<std::string> &words);

} // namespace Project2::Cli

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cli/Arguments.h"
#include "cli/LineOptions.h"

#include <iosfwd>
#include <span>
#include <stop_token>

namespace Project2::Cli {

// What every command gets: the line options given before it, its own words, the stop token of
// Ctrl-C and the other stops (Interrupt), standard input's descriptor (read only for the
// password, so that a stop can cut the wait short), and the two output streams.
struct CommandContext
{
    const LineOptions &line;
    Arguments &args;
    std::stop_token stop;
    int in;
    std::ostream &out;
    std::ostream &err;
};

// A command of vexo-cli. A new one is a file with its run function and one row in Commands().
struct CommandEntry
{
    const char *name;
    const char *synopsis; // the words after the name, for --help
    const char *summary;
    int (*run)(CommandContext &context); // returns the exit status
};

std::span<const CommandEntry> Commands();
const CommandEntry *FindCommand(const std::string &name);

// The commands, one file each.
int RunRead(CommandContext &context);
int RunBackup(CommandContext &context);
int RunCompare(CommandContext &context);
int RunRestore(CommandContext &context);
int RunWatch(CommandContext &context);
int RunWrite(CommandContext &context);
int RunFind(CommandContext &context);
int RunBus(CommandContext &context);
int RunReport(CommandContext &context);

} // namespace Project2::Cli

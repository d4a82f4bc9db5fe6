// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/Command.h"

#include <array>

namespace Project2::Cli {

namespace {

// The one list of commands: each row ties a name and its help texts to the function that runs it,
// in the order Commands() hands out. The size must follow the number of rows. Too many rows do not
// compile, but too few leave an entry with a null name, which FindCommand would then compare with
// a string. ParseCommandLine recognises the report by its RunReport pointer, so that row is the
// one allowed to go without a port.
const std::array<CommandEntry, 9> Table{{
    {"read", "[--json]",
     "print every register value (a table, or JSON), the state and the flags by name", RunRead},
    {"backup", "FILE", "read every setting fresh from the ballast and write the settings file",
     RunBackup},
    {"compare", "FILE [--any-device] [--newer-schema]",
     "show the settings that differ from the file (exit 0 equal, 1 different)", RunCompare},
    {"restore", "FILE [--save] [--super] [--line-settings] [--any-device] [--newer-schema]",
     "write the differing settings in service mode, read each back; --save stores them; the "
     "ballast's address, rate, parity and stop bits only with --line-settings",
     RunRestore},
    {"watch", "[--csv] [--interval MS]", "one line of measurements per pass until Ctrl-C",
     RunWatch},
    {"write", "CELL|REGISTER VALUE [--super]",
     "write one setting (by cell name or register number, 40001...) and read it back", RunWrite},
    {"find", "[--factory-address] [--all]",
     "look for the ballast over every rate, framing and address; print the options that reach "
     "it (--all: every ballast at those settings)",
     RunFind},
    {"bus",
     "scan | status [--json] | backup DIR | compare FILE [--any-device] [--newer-schema] | "
     "watch [--csv] [--interval MS]  [--addresses LIST] [--answer-wait MS]",
     "every ballast on the line at its settings: scan finds them (1-247); status prints one line "
     "(or JSON object) each; backup writes one settings file each into DIR; compare names who "
     "differs from FILE and in what (exit 0 all equal, 1 any differs); watch polls them in turn "
     "until Ctrl-C. Without --addresses (1-12,15) a scan picks the ballasts first",
     RunBus},
    {"report",
     "[--bus | --addresses LIST] [--recording FILE]... [--before FILE] [--after FILE] [--csv] "
     "[--summary-only] [--lamp-life HOURS] [--name ADDRESS=NAME]... [--company T] [--engineer T] "
     "[--site T] [--reactor T] [--remark T] [--lang ru|en] OUT",
     "the visit report as a PDF at OUT: the ballast at --address (--bus: every ballast on the "
     "line, a summary page by lamp hours first) read now, or the visit's recordings and settings "
     "files; --csv writes the summary table instead (OUT - is standard output). The fields not "
     "given are those the window remembers, the language the window's. Made by vexo-report",
     RunReport},
}};

} // namespace

// The span looks straight into the constant table, which lives as long as the program, so callers
// may keep it.
std::span<const CommandEntry> Commands()
{
    return Table;
}

// The match is exact, with case and without abbreviations: "Read" or "rea" finds nothing. The
// pointer leads into the table, so CommandLine can hold it without owning it; null means an
// unknown command.
const CommandEntry *FindCommand(const std::string &name)
{
    for (const CommandEntry &command : Table)
        if (name == command.name)
            return &command;
    return nullptr;
}

} // namespace Project2::Cli

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What vexo-cli's exit status tells a script. Listed in --help and in the man page.
namespace Project2::Cli {

enum ExitStatus : int {
    ExitOk = 0,
    ExitDifferent = 1, // compare: the ballast differs; restore, write: not everything took
    ExitUsage = 2,     // bad options or arguments
    ExitFile = 3,      // the settings file cannot be read or written, or is refused
    ExitLine = 4,      // the port cannot be opened, or the line failed (worth another try)
    ExitLevel = 5,     // service mode not granted, or the password is wrong
    // Stopped between two requests. main() reports it as 128 + the signal that stopped the
    // command (129 SIGHUP, 130 Ctrl-C, 141 a closed output, 143 SIGTERM).
    ExitInterrupted = 130,
};

} // namespace Project2::Cli

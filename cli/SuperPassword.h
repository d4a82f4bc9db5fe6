// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <iosfwd>
#include <optional>
#include <stop_token>
#include <string>

namespace Project2::Cli {

struct CommandContext;

// The super-service password from standard input (`fd`), never from the command line (where
// every user of the machine could read it in the process list). From a terminal it is asked for
// without echo; from a pipe the first line is taken. A stop (Ctrl-C, a hang-up) ends the wait at
// once: nothing is returned then, whatever is typed later.
std::optional<std::string> ReadSuperPassword(int fd, std::ostream &prompt, std::stop_token stop);

// Asks for the password and checks it (the window's check), before anything goes on the line:
// ExitOk when it is right; otherwise the message is printed and the status returned (ExitLevel
// for a wrong one, ExitInterrupted when a stop came first), and the command must send nothing.
int AskSuperServicePassword(CommandContext &c);

} // namespace Project2::Cli

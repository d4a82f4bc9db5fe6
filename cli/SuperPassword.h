// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace Project2::Cli {

// The super-service password from standard input, never from the command line (where every
// user of the machine could read it in the process list). From a terminal it is asked for
// without echo; from a pipe the first line is taken.
std::string ReadSuperPassword(std::istream &in, std::ostream &prompt, bool fromTerminal);

// Compared by its digest, like the window's password box.
bool IsSuperServicePassword(std::string_view text);

} // namespace Project2::Cli

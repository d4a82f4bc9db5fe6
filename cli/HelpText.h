// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <iosfwd>

namespace Project2::Cli {

void PrintHelp(std::ostream &out);
void PrintVersion(std::ostream &out);

} // namespace Project2::Cli

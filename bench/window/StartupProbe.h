// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace Project2::Bench {

inline constexpr const char *StartupProbeOption = "--startup-probe";

// The child's side: builds the window as the program does, prints the moment its first refresh
// pass ended (steady clock, shared by every process on the machine) and leaves.
int runStartupProbe(int argc, char **argv);

// The parent's side: starts `program` with StartupProbeOption `runs` times; each figure is the
// time from just before the process was spawned to the end of its first refresh, in ms.
std::vector<double> measureStartup(const std::string &program, int runs, std::string &error);

} // namespace Project2::Bench

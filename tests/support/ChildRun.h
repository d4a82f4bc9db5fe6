// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace Project2::Test {

struct ChildResult
{
    int status = -1;    // exit status, 128 + signal, or -1 when it could not start
    std::string output; // standard output and error together
    double seconds = 0; // from just before the spawn to the reaping
};

// Runs a program (looked up in PATH, no shell) to its end and times it from the outside; kills
// it by its pid once `limit` has passed.
ChildResult runChild(std::vector<std::string> args, std::chrono::seconds limit);

} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

namespace Project2::Test {

// Where this build tree's programs and the source tree's files are. The paths are absolute and
// differ from clone to clone, so they are compiled into this one object only: on any other
// object's compile line they would make that object a compiler-cache miss in every fresh clone.
// A program that this build does not make gives an empty path.
std::string simProgram();           // vexo-sim
std::string cliProgram();           // vexo-cli
std::string agentProgram();         // vexo-agent
std::string autosaveChildProgram(); // record_autosave_child
// `relative` resolved against the source tree's root, e.g. sourcePath("resources").
std::string sourcePath(std::string_view relative);

} // namespace Project2::Test

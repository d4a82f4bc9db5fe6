// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/BuildPaths.h"

namespace Project2::Test {

namespace {
#ifdef VEXO_SIM_PATH
// Turns path macros set at compile time into functions the tests call. Each program macro may be
// undefined and then has a fallback, but VEXO_SOURCE_DIR has none, so this does not compile
// without it.
constexpr const char *simPath = VEXO_SIM_PATH;
#else
constexpr const char *simPath = "";
#endif
#ifdef VEXO_CLI_PATH
constexpr const char *cliPath = VEXO_CLI_PATH;
#else
constexpr const char *cliPath = "";
#endif
#ifdef VEXO_AGENT_PATH
constexpr const char *agentPath = VEXO_AGENT_PATH;
#else
constexpr const char *agentPath = "";
#endif
#ifdef VEXO_RECORD_AUTOSAVE_CHILD
constexpr const char *autosaveChildPath = VEXO_RECORD_AUTOSAVE_CHILD;
#else
constexpr const char *autosaveChildPath = "";
#endif
} // namespace

std::string simProgram()
{
    return simPath;
}

std::string cliProgram()
{
    return cliPath;
}

std::string agentProgram()
{
    return agentPath;
}

std::string autosaveChildProgram()
{
    return autosaveChildPath;
}

std::string sourcePath(std::string_view relative)
{
    std::string path = VEXO_SOURCE_DIR;
    // An empty argument gives the root without a trailing slash; "resources" gives the root
    // followed by "/resources".
    if (!relative.empty()) {
        path += '/';
        path += relative;
    }
    return path;
}

} // namespace Project2::Test

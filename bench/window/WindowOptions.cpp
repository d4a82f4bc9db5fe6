// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/window/WindowOptions.h"

#include "tests/support/BuildPaths.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace Project2::Bench {

namespace {

// Turns the command line into a WindowOptions. parseWindowOptions() starts from the struct's
// defaults, fills in the simulator's and its own path, then applies the arguments from left to
// right, so a later one overrides an earlier one. Help and mistakes end in usage(), which does not
// return.
const char *const Usage =
    R"(usage: vexo-bench-window [--quick] [--seconds N] [--changes N] [--paint-census] [--idle-only]
                         [--trends] [--sim PATH]

The window on the offscreen platform, connected to vexo-sim --line-timing at 115200 baud: its
start-up, CPU and memory while it is left alone, the same with the trends window open and
following live, its refresh pass and how soon a register changed in the simulator is on screen.
Prints the rows of the benchmark table (tab-separated, starting with ROW) on standard output.

  --quick        a smoke run: 5 s idle, 10 changes, 2 start-ups; figures not to be quoted
  --seconds N    idle measurement (default 30)
  --changes N    register changes for the freshness figure (default 100)
  --paint-census list on standard error the widgets repainted per refresh while idle
  --idle-only    connect, warm up and stay idle for --seconds; no start-ups, no changes, no
                 rows (for valgrind --tool=callgrind --toggle-collect='Project2::Bench::runFor*')
  --trends       with --idle-only: the trends window open and following live while idle
  --sim PATH     the simulator (default: the one built beside this program)
)";

// Status 0 prints the text on standard output, as the answer to --help; another status sends it to
// standard error, away from the table rows.
[[noreturn]] void usage(int status, const char *error = nullptr)
{
    if (error)
        std::fprintf(stderr, "vexo-bench-window: %s\n", error);
    std::fputs(Usage, status == 0 ? stdout : stderr);
    std::exit(status);
}

// Text without a leading number becomes 0 in atoi and is refused together with 0 and negative
// numbers, so callers get at least 1.
int positive(const char *text)
{
    const int v = std::atoi(text);
    if (v <= 0)
        usage(2, "a count must be a positive number");
    return v;
}

std::string ownPath(const char *argv0)
{
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. If the
    // link cannot be read, argv[0] is used.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string(argv0);
}

} // namespace

WindowOptions parseWindowOptions(int argc, char **argv)
{
    WindowOptions o;
    o.simPath = Test::simProgram();
    o.self = ownPath(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves the loop's own index: in "--seconds 10" it steps on to "10", and the loop then
        // goes past it instead of reading it as an option.
        auto value = [&]() -> const char * {
            if (i + 1 >= argc)
                usage(2, "an option needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            usage(0);
        } else if (arg == "--quick") {
            // The order matters: "--quick --changes 50" makes 50 changes, "--changes 50 --quick"
            // makes 10.
            o.idleSeconds = 5;
            o.warmUpSeconds = 1;
            o.changes = 10;
            o.startupRuns = 2;
        } else if (arg == "--seconds") {
            o.idleSeconds = positive(value());
        } else if (arg == "--changes") {
            o.changes = positive(value());
        } else if (arg == "--paint-census") {
            o.paintCensus = true;
        } else if (arg == "--idle-only") {
            o.idleOnly = true;
        } else if (arg == "--trends") {
            o.trendsOpen = true;
        } else if (arg == "--sim") {
            o.simPath = value();
        } else {
            usage(2, ("unknown option " + arg).c_str());
        }
    }
    // Checked after the loop, so that --sim can still supply the path when simProgram() gave none.
    if (o.simPath.empty())
        usage(2, "no simulator: give --sim PATH");
    return o;
}

} // namespace Project2::Bench

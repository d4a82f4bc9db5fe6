// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/link/LinkOptions.h"

#include "tests/support/BuildPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace Project2::Bench {

namespace {

// The defaults named here repeat the initial values in LinkOptions, so a change to one needs the
// other.
const char *const Usage =
    R"(usage: vexo-bench-link [--quick] [--only link,peers,pass] [--rates R,R,...] [--bits 10,11]
                       [--budget SECONDS] [--sim PATH]

Times the Modbus link against vexo-sim --line-timing on a pseudo-terminal and prints the rows
of the benchmark table (tab-separated, starting with ROW) on standard output.

  --quick        a smoke run: a few repetitions only, figures not to be quoted
  --only LIST    link (our reads / wire-time limit), peers (mbpoll, pymodbus), pass
  --rates LIST   baud rates to measure (default: all eleven, 1200..115200)
  --bits LIST    character sizes for the link section (default 10,11)
  --budget S     seconds per measurement before the repetition count is capped (default 2)
  --sim PATH     the simulator (default: the one built beside this program)
)";

// Does not return, and the parsers below rely on that: they carry on after a check as if the input
// were good. Mistakes go to stderr, which keeps them out of the table rows on stdout.
[[noreturn]] void usage(int status, const std::string &error = {})
{
    if (!error.empty())
        std::fprintf(stderr, "vexo-bench-link: %s\n", error.c_str());
    std::fputs(Usage, status == 0 ? stdout : stderr);
    std::exit(status);
}

std::vector<std::string> splitList(const std::string &text)
{
    std::vector<std::string> items;
    std::stringstream in(text);
    // Empty items are dropped, so "9600,,19200," gives two items and "," gives none.
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty())
            items.push_back(item);
    return items;
}

std::vector<int> intList(const std::string &text, const char *what)
{
    std::vector<int> values;
    for (const auto &item : splitList(text)) {
        char *end = nullptr;
        // strtol stops at the first character it cannot use, so `end` must have reached the
        // terminator: "96x" is refused, and so are "0" and "-5".
        const long v = std::strtol(item.c_str(), &end, 10);
        if (*end != '\0' || v <= 0)
            usage(2, std::string("bad ") + what + " '" + item + "'");
        values.push_back(static_cast<int>(v));
    }
    // Reached with text such as ",", which has no items to fail the check above.
    if (values.empty())
        usage(2, std::string("empty ") + what + " list");
    return values;
}

} // namespace

int LinkOptions::repetitionsFor(double oneRepetitionMs) const
{
    // With the default 2 s budget, 30 ms a repetition gives 2000 / 30, rounded up to 67. At 1000
    // ms the 2 wanted are raised to minReps, 5; at 10 ms the 200 wanted are cut to maxReps, 120.
    // The time passed in must be above zero.
    const auto wanted = static_cast<int>(std::ceil(budgetSeconds * 1000 / oneRepetitionMs));
    return std::clamp(wanted, minReps, maxReps);
}

LinkOptions parseLinkOptions(int argc, char **argv)
{
    LinkOptions o;
    // Set before the loop so that --sim can replace it.
    o.simPath = Test::simProgram();
    o.pymodbusScript = Test::sourcePath("bench/link/pymodbus_reads.py");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it as an
        // option. Call it once per option, as each call consumes another argument.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage(2, arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            usage(0);
        } else if (arg == "--quick") {
            // Options apply in the order given: a --budget after --quick replaces the 0.2 s, one
            // before it is lost.
            o.budgetSeconds = 0.2;
            o.minReps = 2;
            o.maxReps = 10;
        } else if (arg == "--only") {
            // All sections go off first, so the list names exactly what runs and a second --only
            // replaces the first.
            o.link = o.peers = o.pass = false;
            for (const auto &part : splitList(value())) {
                if (part == "link")
                    o.link = true;
                else if (part == "peers")
                    o.peers = true;
                else if (part == "pass")
                    o.pass = true;
                else
                    usage(2, "unknown section '" + part + "'");
            }
        } else if (arg == "--rates") {
            o.rates = intList(value(), "rate");
        } else if (arg == "--bits") {
            // A start bit, 8 data bits and a stop bit make 10; parity or a second stop bit makes
            // 11.
            o.charBits = intList(value(), "character size");
            for (int b : o.charBits)
                if (b != 10 && b != 11)
                    usage(2, "character size must be 10 or 11");
        } else if (arg == "--budget") {
            o.budgetSeconds = std::atof(value().c_str());
            // atof gives 0 for text that is not a number, so this refuses it too. Written as a
            // negation, the test also catches NaN.
            if (!(o.budgetSeconds > 0))
                usage(2, "--budget must be a positive number of seconds");
        } else if (arg == "--sim") {
            o.simPath = value();
        } else {
            usage(2, "unknown option " + arg);
        }
    }
    // Checked after the loop, since --sim may supply the path when the default is empty.
    if (o.simPath.empty())
        usage(2, "no simulator: give --sim PATH");
    return o;
}

} // namespace Project2::Bench

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-bench-finder: how long the finder takes against vexo-sim --strict-line --line-timing on a
// pseudo-terminal.
//
//   1. The ballast at the factory address at every setting a pty can show (8N1 and 8N2 at each
//      rate; a pty keeps no parity): the time until it is found.
//   2. The time at which each of the 44 settings is reached at the factory address when nothing
//      answers (so also 8E1 and 8O1, which a real line tells apart), plus the time of an answered
//      probe there: the worst case for a ballast at that setting.
//   3. The ballast at 9600 8N1 at address 1 and 247 (the first and last of the sweep).
//   4. The whole search when nothing answers: the planner's bound, checked against the measured
//      silent runs.
// Every run reads the simulator's count of requests that broke t3.5.
//
//   vexo-bench-finder [--quick]
//
// Rows of the benchmark table on standard output (bench/run --only finder), the details of each
// run on standard error.
#include "bench/support/SimStats.h"
#include "bench/support/Table.h"
#include "link/DeviceFinder.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/PtyPair.h"
#include "tests/support/SimProcess.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Project2;

namespace {

using Clock = std::chrono::steady_clock;

std::string seconds(double s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Find
{
    double seconds = -1;
    std::size_t probes = 0;
    std::uint64_t gapViolations = 0;
    std::string found;
};

Find findWithSim(std::vector<std::string> simArgs, ProbePlanner::Options options = {})
{
    simArgs.insert(simArgs.begin(), {"--strict-line", "--line-timing", "--no-jitter"});
    Test::SimProcess sim(simArgs, Test::simProgram());
    std::stop_source stop;
    DeviceFinder finder(sim.path(), options);
    Find f;
    const auto start = Clock::now();
    const FinderReport report = finder.run(stop.get_token(), {}, [&](const FoundDevice &d) {
        f.seconds = secondsSince(start);
        f.found = framingText(d.line) + " @" + std::to_string(d.address);
        stop.request_stop();
    });
    f.probes = report.probes;
    f.gapViolations = Bench::readSimCounters(sim).gapViolations;
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    const bool quick = argc > 1 && !std::strcmp(argv[1], "--quick");

    std::fprintf(stderr,
                 "1. factory address, found (s), 8N1 and 8N2 at each rate, with line timing\n");
    double worstFound = 0;
    std::uint64_t violations = 0;
    std::map<std::string, double> answeredProbe; // time of the found probe, by rate and stop
    for (const int baud : ProbePlanner::rates()) {
        for (const bool two : {false, true}) {
            if (quick && baud != 9600 && baud != 76800)
                continue;
            std::vector<std::string> args{"--baud", std::to_string(baud)};
            if (two)
                args.insert(args.end(), {"--stop-bits", "2"});
            const Find f = findWithSim(args);
            violations += f.gapViolations;
            worstFound = std::max(worstFound, f.seconds);
            std::fprintf(stderr, "   %-10s found %-16s in %6.2f s, %2zu probes, t3.5 broken %llu\n",
                         (std::to_string(baud) + (two ? " 8N2" : " 8N1")).c_str(), f.found.c_str(),
                         f.seconds, f.probes, static_cast<unsigned long long>(f.gapViolations));
        }
    }
    Bench::printRow({"finder",
                     std::string("factory address, the slowest of the ") + (quick ? "4" : "22") +
                         " settings a pty can show (8N1, 8N2)",
                     seconds(worstFound), "-", "-", "<= 10 s", Bench::verdict(worstFound <= 10)});

    std::fprintf(stderr, "2. factory address, silent line: when each setting is reached (s)\n");
    {
        Test::PtyPair line;
        ProbePlanner::Options o;
        o.everyAddress = false;
        DeviceFinder finder(line.slavePath(), o);
        std::vector<std::pair<std::string, double>> reached;
        const auto start = Clock::now();
        const FinderReport report =
            finder.run(std::stop_source().get_token(), [&](const FinderProgress &p) {
                reached.emplace_back(framingText(p.probe.line), secondsSince(start));
            });
        const double total = secondsSince(start);
        for (std::size_t i = 0; i < reached.size(); ++i)
            std::fprintf(stderr, "   %-10s %5.2f%s", reached[i].first.c_str(), reached[i].second,
                         i % 4 == 3 ? "\n" : "");
        // The last setting reached plus a probe answered at the slowest rate is the worst case.
        std::fprintf(stderr,
                     "   all 44 silent: %.2f s (planner's estimate %.2f s); worst case for a "
                     "ballast at the last setting: %.2f s + one answered probe\n",
                     total, static_cast<double>(ProbePlanner(o).timeLeft().count()) / 1000.0,
                     reached.empty() ? 0.0 : reached.back().second);
        Bench::printRow(
            {"finder", "factory address, all 44 settings silent (8E1, 8O1: the last reached)",
             seconds(total),
             "planner's estimate " +
                 seconds(static_cast<double>(ProbePlanner(o).timeLeft().count()) / 1000.0),
             "-", "<= 10 s", Bench::verdict(total <= 10)});
        (void)report;
    }

    std::fprintf(stderr, "3. any address at 9600 8N1 (after the 44 factory-address probes)\n");
    for (const int address : {1, 247}) {
        const Find f = findWithSim({"--address", std::to_string(address)});
        violations += f.gapViolations;
        std::fprintf(stderr,
                     "   address %3d: found %-16s in %6.2f s, %3zu probes, t3.5 broken %llu "
                     "(target 20 s)\n",
                     address, f.found.c_str(), f.seconds, f.probes,
                     static_cast<unsigned long long>(f.gapViolations));
        Bench::printRow({"finder", "address " + std::to_string(address) + " at 9600 8N1",
                         seconds(f.seconds), std::to_string(f.probes) + " probes", "-", "<= 20 s",
                         Bench::verdict(f.seconds >= 0 && f.seconds <= 20)});
    }

    ProbePlanner whole;
    std::fprintf(stderr,
                 "4. the whole search when nothing answers: %zu probes, planner's bound %.1f min\n",
                 whole.remaining(), static_cast<double>(whole.timeLeft().count()) / 60000.0);
    char minutes[32];
    std::snprintf(minutes, sizeof minutes, "%.1f min",
                  static_cast<double>(whole.timeLeft().count()) / 60000.0);
    Bench::printRow({"finder", "the whole search when nothing answers", minutes,
                     std::to_string(whole.remaining()) + " probes, the planner's bound", "-", "-",
                     "-"});
    Bench::printRow({"finder", "requests less than t3.5 after a reply, all runs",
                     std::to_string(violations), "the simulator's count", "-", "0",
                     Bench::verdict(violations == 0)});
    // Missed targets are in the rows; bench/run counts them.
    return 0;
}

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/link/PeerReads.h"

#include "bench/link/OurReads.h"
#include "tests/support/ChildRun.h"
#include "tests/support/SimProcess.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace Project2::Bench {

namespace {

// Times block reads made by two other Modbus masters, each run as a child process against the
// simulator, and turns what they print into ReadSamples. The mbpoll path runs the program with
// many polls and again with one, and takes the read time from the difference; the pymodbus path
// picks one figure per read from labelled lines. Both read the simulator's counters before and
// after their runs, so the difference covers what the child sent. A bad exit status or too few
// answers ends in the error text, which makes the samples unusable.
std::size_t countOf(const std::string &text, const std::string &what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct MbpollRead
{
    const char *type; // mbpoll's -t: 3 input registers, 4 holding registers
    int count;
};

std::vector<std::string> mbpollArgs(const Test::SimProcess &sim, const WireTime &line,
                                    const MbpollRead &read, int polls)
{
    const std::string address = std::to_string(SimAddress);
    std::string addresses = address;
    // The first address is already there, so the loop starts at 1: three polls of slave 100 give
    // "100,100,100".
    for (int i = 1; i < polls; ++i)
        addresses.append(",").append(address);
    char timeout[16];
    // mbpoll takes its timeout in seconds, while ours is in milliseconds; two decimals keep it to
    // steps of 10 ms.
    std::snprintf(timeout, sizeof timeout, "%.2f", responseTimeoutMs(line.baud) / 1000.0);
    return {"mbpoll",
            "-m",
            "rtu",
            "-a",
            addresses,
            "-b",
            std::to_string(line.baud),
            "-P",
            "none",
            "-0",
            "-1",
            "-t",
            read.type,
            "-r",
            "0",
            "-c",
            std::to_string(read.count),
            "-o",
            timeout,
            sim.path()};
}

// Seconds for one invocation that polls `polls` times; the error text when it did not.
double timedMbpoll(const Test::SimProcess &sim, const WireTime &line, const MbpollRead &read,
                   int polls, std::string &error)
{
    const Test::ChildResult run =
        Test::runChild(mbpollArgs(sim, line, read, polls), std::chrono::seconds(600));
    // mbpoll prints one "[index]: value" line per register; the last index marks a whole poll.
    const std::string lastLine =
        std::string("[").append(std::to_string(read.count - 1)).append("]:");
    // The read starts at reference 0, so a 42-register poll ends with "[41]:". The brackets keep
    // an index such as 141 from matching.
    const auto answered = countOf(run.output, lastLine);
    // Success leaves the error text alone, so a failure in an earlier run survives a later good
    // one. The size test keeps the unsigned subtraction from wrapping on short output.
    if (run.status != 0 || answered != static_cast<std::size_t>(polls))
        error = "mbpoll status " + std::to_string(run.status) + ", " + std::to_string(answered) +
                "/" + std::to_string(polls) + " polls answered: " +
                run.output.substr(run.output.size() > 300 ? run.output.size() - 300 : 0);
    return run.seconds;
}

double mbpollReadMs(Test::SimProcess &sim, const WireTime &line, const MbpollRead &read, int polls,
                    std::string &error)
{
    // At least two polls, or the division below would be by zero.
    polls = std::max(2, polls);
    const double many = timedMbpoll(sim, line, read, polls, error);
    const double once = timedMbpoll(sim, line, read, 1, error);
    // With 11 polls in 1.5 s and one in 0.5 s, the ten extra reads took 1000 ms, or 100 ms each.
    return (many - once) * 1000 / (polls - 1);
}

std::vector<double> numbersAfter(const std::string &output, const std::string &label)
{
    std::vector<double> values;
    std::istringstream lines(output);
    for (std::string text; std::getline(lines, text);) {
        // Only a match at position 0 counts, and the space stops a longer label with the same
        // beginning from passing.
        if (text.rfind(label + " ", 0) != 0)
            continue;
        std::istringstream numbers(text.substr(label.size()));
        // Stops at the first token that is not a number, keeping those before it.
        for (double v; numbers >> v;)
            values.push_back(v);
    }
    return values;
}

} // namespace

ReadSamples measureMbpoll(Test::SimProcess &sim, const WireTime &line, int polls)
{
    ReadSamples times;
    const SimCounters before = readSimCounters(sim);
    const double input = mbpollReadMs(sim, line, {"3", 42}, polls, times.error);
    const double holding = mbpollReadMs(sim, line, {"4", 46}, polls, times.error);
    times.counters = readSimCounters(sim) - before;
    // Both blocks share one error text, so a failure in either drops both samples.
    if (times.error.empty()) {
        times.inputMs.push_back(input);
        times.holdingMs.push_back(holding);
    }
    return times;
}

ReadSamples measurePymodbus(Test::SimProcess &sim, const WireTime &line, int repetitions,
                            const std::string &script)
{
    ReadSamples times;
    const SimCounters before = readSimCounters(sim);
    const Test::ChildResult run =
        Test::runChild({"/usr/bin/python3", script, sim.path(), std::to_string(line.baud),
                        std::to_string(SimAddress), std::to_string(repetitions),
                        std::to_string(responseTimeoutMs(line.baud))},
                       std::chrono::seconds(600));
    times.counters = readSimCounters(sim) - before;
    times.inputMs = numbersAfter(run.output, "input-ms");
    times.holdingMs = numbersAfter(run.output, "holding-ms");
    if (run.status != 0 || times.inputMs.size() != static_cast<std::size_t>(repetitions) ||
        times.holdingMs.size() != static_cast<std::size_t>(repetitions))
        times.error = "pymodbus status " + std::to_string(run.status) + ": " +
                      run.output.substr(run.output.size() > 400 ? run.output.size() - 400 : 0);
    return times;
}

} // namespace Project2::Bench

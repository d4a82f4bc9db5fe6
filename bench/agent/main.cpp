// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-bench-agent: what vexo-agent costs and what poll period it holds.
//
//   1. Three lines of twelve simulated ballasts each (vexo-sim --address 1-12 --line-timing at
//      115200 baud, on ptys), polled every second, publishing to a mosquitto broker on loopback
//      and serving /metrics: the agent's CPU time as a share of one core and its resident memory
//      over the run (first and last sample after a warm-up, and the largest), and the polls
//      each line completed against the seconds that passed.
//   2. One line with 1, 4 and 12 ballasts at 9600 and 115200 baud, polled as fast as it goes:
//      the time one poll of the line takes (the agent's own vexo_line_poll_duration_seconds)
//      against the wire-time limit of what it publishes (one 04 x 31 read per ballast).
//   3. The plant of twelve (vexo-sim --plant) at 9600: a poll every second against the wire time
//      of one 04 x 31 read per ballast, and the requests each ballast was asked per poll (the
//      simulator's counts); then as fast as it goes, all answering and with 3 of the 12 silent
//      (the healthy ones' round, averaged over --silent-seconds, default 300), and how many
//      rounds a silenced ballast takes to be published down, and back once it answers.
//
//   vexo-bench-agent [--quick] [--seconds N] [--silent-seconds N] [--part load|periods|plant]
//                    [--no-mqtt] [--agent PROGRAM]
//                    (part 1 runs 600 s unless told; --quick: 60 s; every part unless told;
//                    --agent: another build's vexo-agent, for a before-and-after run)
//
// Rows of the benchmark table on standard output (bench/run --only agent), details on standard
// error.
#include "bench/support/Table.h"
#include "bench/support/WireTime.h"
#include "model/RegisterMap.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildRun.h"
#include "tests/support/MosquittoBroker.h"
#include "tests/support/SimProcess.h"
#include "tests/support/WaitUntil.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Project2;
using namespace std::chrono_literals;

namespace {

struct Usage
{
    double cpuSeconds = 0;
    double rssMb = 0;
};

Usage usageOf(pid_t pid)
{
    Usage usage;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    if (const auto close = text.rfind(')'); close != std::string::npos) {
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 3; fields >> field && i <= 15; ++i) {
            if (i == 14)
                utime = std::stod(field);
            if (i == 15)
                stime = std::stod(field);
        }
        usage.cpuSeconds = (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            usage.rssMb = std::stod(line.substr(6)) / 1024.0;
    return usage;
}

std::string scrape(int port)
{
    return Test::runChild({"curl", "-sf", "--max-time", "5",
                           "http://127.0.0.1:" + std::to_string(port) + "/metrics"},
                          10s)
        .output;
}

// The samples of `family` whose labels hold `labels`.
std::vector<double> samples(const std::string &text, const std::string &family,
                            const std::string &labels = "")
{
    std::vector<double> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(family + "{"))
            continue;
        const auto space = line.rfind(' ');
        if (line.substr(0, space).find(labels) != std::string::npos)
            values.push_back(std::stod(line.substr(space + 1)));
    }
    return values;
}

std::string fixed(double value, const char *unit, int decimals = 2)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
    return text;
}

struct Agent
{
    std::unique_ptr<Test::BackgroundProcess> process;
    int metricsPort = 0;
};

Agent startAgent(const std::string &program, const std::string &directory,
                 const std::vector<std::string> &ports, int baud, int ballasts, double period,
                 const std::string &broker)
{
    Agent agent;
    agent.metricsPort = Test::freeLoopbackPort();
    std::string lines;
    for (std::size_t i = 0; i < ports.size(); ++i)
        lines += std::string(i ? "," : "") + R"({"name": "line)" + std::to_string(i + 1) +
                 R"(", "port": ")" + ports[i] + R"(", "baud": )" + std::to_string(baud) +
                 R"(, "addresses": "1-)" + std::to_string(ballasts) + R"("})";
    const std::string path = directory + "/agent-bench.json";
    std::ofstream(path) << R"({"version": 1, "site": "bench", "period_s": )" << period
                        << R"(, "lines": [)" << lines << "]"
                        << (broker.empty() ? "" : R"(, "mqtt": {"broker": ")" + broker + R"("})")
                        << R"(, "metrics": {"listen": "127.0.0.1:)" << agent.metricsPort
                        << R"("}})";
    agent.process = std::make_unique<Test::BackgroundProcess>(
        std::vector<std::string>{program, "--config", path}, directory + "/agent-bench.log");
    if (!Test::waitUntil(
            [&] { return !samples(scrape(agent.metricsPort), "vexo_line_polls_total").empty(); },
            20s, 200ms))
        throw std::runtime_error("the agent did not come up:\n" + agent.process->log());
    return agent;
}

void plantLoad(const std::string &program, double seconds, bool mqtt)
{
    std::vector<std::unique_ptr<Test::SimProcess>> sims;
    std::vector<std::string> ports;
    for (int i = 0; i < 3; ++i) {
        sims.push_back(std::make_unique<Test::SimProcess>(
            std::vector<std::string>{"--address", "1-12", "--line-timing", "--baud", "115200"}));
        ports.push_back(sims.back()->path());
    }
    std::unique_ptr<Test::MosquittoBroker> broker;
    if (mqtt)
        broker = std::make_unique<Test::MosquittoBroker>(sims[0]->directory());
    Agent agent = startAgent(program, sims[0]->directory(), ports, 115200, 12, 1.0,
                             broker ? broker->url() : std::string());
    const pid_t pid = agent.process->pid();
    std::this_thread::sleep_for(10s); // warm-up: identities read, queues and pools at their size
    const auto start = std::chrono::steady_clock::now();
    const Usage first = usageOf(pid);
    const double pollsBefore = samples(scrape(agent.metricsPort), "vexo_line_polls_total").at(0);
    double largest = first.rssMb;
    Usage last = first;
    const int steps = std::max(1, static_cast<int>(seconds / 10));
    for (int step = 0; step < steps; ++step) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(static_cast<long>(
                                                  (step + 1) * seconds * 1000 / steps)));
        last = usageOf(pid);
        largest = std::max(largest, last.rssMb);
        std::cerr << "agent: " << (step + 1) * seconds / steps << " s: cpu " << last.cpuSeconds
                  << " s, rss " << last.rssMb << " MB\n";
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string text = scrape(agent.metricsPort);
    const auto polls = samples(text, "vexo_line_polls_total");
    const auto up = samples(text, "vexo_ballast_up");
    double upCount = 0;
    for (double u : up)
        upCount += u;
    const double cpuPercent = (last.cpuSeconds - first.cpuSeconds) / elapsed * 100.0;
    const std::string condition =
        "3 lines x 12 ballasts at 115200, every 1 s, MQTT and /metrics, " + fixed(elapsed, "s", 0) +
        " after a 10 s warm-up";
    Bench::printRow({"agent", condition + ": CPU", fixed(cpuPercent, "% of a core"), "-", "-",
                     "<= 1 %", Bench::verdict(cpuPercent <= 1.0)});
    Bench::printRow(
        {"agent", condition + ": resident memory, largest", fixed(largest, "MB", 1),
         "first " + fixed(first.rssMb, "MB", 1) + ", last " + fixed(last.rssMb, "MB", 1), "-",
         "<= 30 MB, flat (last - first <= 1 MB)",
         Bench::verdict(largest <= 30 && last.rssMb - first.rssMb <= 1.0)});
    Bench::printRow({"agent", condition + ": polls of line 1",
                     fixed(polls.at(0) - pollsBefore, "polls", 0),
                     fixed(elapsed, "s", 0) + " passed", "-",
                     std::to_string(static_cast<int>(upCount)) + " of 36 ballasts up at the end",
                     Bench::verdict(upCount == 36 && polls.at(0) - pollsBefore >= elapsed - 2)});
}

// One read of the published input registers (04 x 31) per ballast, at the wire-time limit.
double pollLimitMs(int baud, int ballasts)
{
    const Bench::WireTime wire{baud, 10};
    return wire.exchangeLimitMs(Bench::ReadRequestBytes, Bench::readReplyBytes(31)) * ballasts;
}

void pollPeriods(const std::string &program, bool quick)
{
    for (const int baud : {9600, 115200}) {
        for (const int ballasts : {1, 4, 12}) {
            Test::SimProcess sim({"--address", "1-" + std::to_string(ballasts), "--line-timing",
                                  "--baud", std::to_string(baud)});
            Agent agent =
                startAgent(program, sim.directory(), {sim.path()}, baud, ballasts, 0.1, "");
            // Polls after the first (which reads the identities too).
            const int wanted = quick ? 3 : 10;
            std::vector<double> durations;
            double seen = 0;
            Test::waitUntil(
                [&] {
                    const std::string text = scrape(agent.metricsPort);
                    const auto polls = samples(text, "vexo_line_polls_total");
                    if (polls.empty() || polls[0] <= seen)
                        return false;
                    seen = polls[0];
                    if (seen >= 2)
                        durations.push_back(samples(text, "vexo_line_poll_duration_seconds").at(0));
                    return durations.size() >= static_cast<std::size_t>(wanted);
                },
                120s, 20ms);
            std::sort(durations.begin(), durations.end());
            const double median = durations.empty() ? 0 : durations[durations.size() / 2] * 1000;
            const double limit = pollLimitMs(baud, ballasts);
            Bench::printRow({"agent",
                             "one poll of " + std::to_string(ballasts) + " ballasts at " +
                                 std::to_string(baud) + " 8N1 (median of " +
                                 std::to_string(durations.size()) + " polls)",
                             Bench::formatMs(median), "wire limit " + Bench::formatMs(limit),
                             Bench::formatRatio(median / limit), "-", "-"});
        }
    }
}

// The agent's state at the end of a poll: it waits for the next one, so the simulator's counts
// taken now are those of whole polls.
struct PollEnd
{
    double polls = 0;
    double duration = 0; // of the poll that just ended, in seconds
    std::chrono::steady_clock::time_point at;
    std::string text;
};

PollEnd nextPollEnd(const Agent &agent, double after)
{
    PollEnd end;
    if (!Test::waitUntil(
            [&] {
                end.text = scrape(agent.metricsPort);
                const auto polls = samples(end.text, "vexo_line_polls_total");
                if (polls.empty() || polls[0] <= after)
                    return false;
                end.polls = polls[0];
                end.at = std::chrono::steady_clock::now();
                end.duration = samples(end.text, "vexo_line_poll_duration_seconds").at(0);
                return true;
            },
            600s, 5ms))
        throw std::runtime_error("the agent stopped polling:\n" + agent.process->log());
    return end;
}

// What the twelve were asked (04 and 03 requests), by the simulator's counts.
double requestsAsked(Test::SimProcess &sim)
{
    double sum = 0;
    for (int a = 1; a <= 12; ++a) {
        const std::string stats = sim.command("@" + std::to_string(a) + " stats");
        for (const char *fc : {" fc04=", " fc03="})
            if (const auto at = stats.find(fc); at != std::string::npos)
                sum += std::stod(stats.substr(at + std::strlen(fc)));
    }
    return sum;
}

// Polls, from the one under way, until `address` is published up (or down), at most `limit`.
int pollsUntil(const Agent &agent, int address, bool up, double from, int limit)
{
    const std::string labels = "address=\"" + std::to_string(address) + "\"";
    double polls = from;
    for (int n = 1; n <= limit; ++n) {
        const PollEnd end = nextPollEnd(agent, polls);
        polls = end.polls;
        const auto state = samples(end.text, "vexo_ballast_up", labels);
        if (!state.empty() && (state[0] == 1) == up)
            return static_cast<int>(end.polls - from);
    }
    return -1;
}

// Rounds as fast as they go between two poll ends `seconds` apart: seconds per poll.
double roundOver(const Agent &agent, double seconds)
{
    const PollEnd first = nextPollEnd(agent, 0);
    PollEnd last = first;
    while (std::chrono::duration<double>(last.at - first.at).count() < seconds)
        last = nextPollEnd(agent, last.polls);
    return std::chrono::duration<double>(last.at - first.at).count() / (last.polls - first.polls);
}

void plantOfTwelve(const std::string &program, bool quick, double silentSeconds)
{
    Test::SimProcess sim({"--plant", "--line-timing", "--baud", "9600"});
    const double limit = pollLimitMs(9600, 12);
    {
        Agent agent = startAgent(program, sim.directory(), {sim.path()}, 9600, 12, 1.0, "");
        PollEnd start = nextPollEnd(agent, 2); // the identities are read by then
        const double askedBefore = requestsAsked(sim);
        std::vector<double> durations;
        PollEnd end = start;
        for (int n = 0; n < (quick ? 5 : 30); ++n) {
            end = nextPollEnd(agent, end.polls);
            durations.push_back(end.duration * 1000);
        }
        const double asked = requestsAsked(sim) - askedBefore;
        std::sort(durations.begin(), durations.end());
        const double median = durations[durations.size() / 2];
        const double perPoll = asked / 12 / (end.polls - start.polls);
        Bench::printRow({"agent",
                         "plant of 12 at 9600, --period 1: one poll (median of " +
                             std::to_string(durations.size()) + ")",
                         Bench::formatMs(median), "one 04x31 a ballast " + Bench::formatMs(limit),
                         Bench::formatRatio(median / limit), "<= 1.10",
                         Bench::verdict(median / limit <= 1.10)});
        Bench::printRow({"agent", "plant of 12 at 9600: requests a ballast a poll (simulator)",
                         fixed(perPoll, "", 2), "-", "-", "1.00",
                         Bench::verdict(perPoll <= 1.005)});
    }
    Agent agent = startAgent(program, sim.directory(), {sim.path()}, 9600, 12, 0.1, "");
    nextPollEnd(agent, 2);
    const double allAnswering = roundOver(agent, quick ? 15 : 60);
    const std::vector<int> silenced{3, 7, 11};
    for (int a : silenced)
        sim.command("@" + std::to_string(a) + " silent on");
    const PollEnd silencedAt = nextPollEnd(agent, 0);
    const int down = pollsUntil(agent, 7, false, silencedAt.polls - 1, 20);
    const double withSilent = roundOver(agent, silentSeconds);
    const std::string condition = "plant of 12 at 9600, as fast as it goes, 3 silent";
    Bench::printRow({"agent",
                     condition + ": the healthy ones' round over " + fixed(silentSeconds, "s", 0),
                     Bench::formatMs(withSilent * 1000),
                     "all answering " + Bench::formatMs(allAnswering * 1000),
                     Bench::formatRatio(withSilent / allAnswering), "<= 1.10",
                     Bench::verdict(withSilent / allAnswering <= 1.10)});
    Bench::printRow({"agent", condition + ": the cost of the 3 silent a round",
                     Bench::formatMs((withSilent - allAnswering * 9 / 12) * 1000),
                     "9 healthy " + Bench::formatMs(allAnswering * 9 / 12 * 1000), "-", "-", "-"});
    // Back after the long silence: its back-off (at most a minute) before it is asked again.
    sim.command("@7 silent off");
    const auto backAt = std::chrono::steady_clock::now();
    const int back = pollsUntil(agent, 7, true, nextPollEnd(agent, 0).polls - 1, 200);
    const double backSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - backAt).count();
    // A short silence: two polls.
    const PollEnd before = nextPollEnd(agent, 0);
    sim.command("@5 silent on");
    const int shortDown = pollsUntil(agent, 5, false, before.polls, 20);
    sim.command("@5 silent off");
    const int shortBack = pollsUntil(agent, 5, true, nextPollEnd(agent, 0).polls - 1, 200);
    Bench::printRow({"agent", "a silenced ballast published down (polls after its silence)",
                     std::to_string(down) + ", short silence " + std::to_string(shortDown), "-",
                     "-", "<= 2", Bench::verdict(down <= 2 && shortDown <= 2 && down > 0)});
    Bench::printRow({"agent", "published up again (polls after it answers)",
                     "after 2 polls silent: " + std::to_string(shortBack),
                     "after " + fixed(silentSeconds, "s", 0) + " silent: " + std::to_string(back) +
                         " polls, " + fixed(backSeconds, "s", 1) + " (its back-off)",
                     "-", "<= 2", Bench::verdict(shortBack > 0 && shortBack <= 2)});
}

} // namespace

int main(int argc, char **argv)
{
    bool quick = false;
    double seconds = 600;
    std::string part;
    bool mqtt = true;
    double silentSeconds = 0; // 300 s, or 30 s with --quick
    std::string program = Test::agentProgram();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
            seconds = 60;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::stod(argv[++i]);
        } else if (std::strcmp(argv[i], "--silent-seconds") == 0 && i + 1 < argc) {
            silentSeconds = std::stod(argv[++i]);
        } else if (std::strcmp(argv[i], "--agent") == 0 && i + 1 < argc) {
            program = argv[++i];
        } else if (std::strcmp(argv[i], "--no-mqtt") == 0) {
            mqtt = false;
        } else if (std::strcmp(argv[i], "--part") == 0 && i + 1 < argc) {
            part = argv[++i];
        } else {
            std::cerr << "usage: vexo-bench-agent [--quick] [--seconds N] [--silent-seconds N] "
                         "[--part load|periods|plant] [--no-mqtt] [--agent PROGRAM]\n";
            return 1;
        }
    }
    try {
        if (silentSeconds <= 0)
            silentSeconds = quick ? 30 : 300;
        if (part.empty() || part == "load")
            plantLoad(program, seconds, mqtt);
        if (part.empty() || part == "periods")
            pollPeriods(program, quick);
        if (part.empty() || part == "plant")
            plantOfTwelve(program, quick, silentSeconds);
    } catch (const std::exception &error) {
        std::cerr << "vexo-bench-agent: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-bench-bus: every ballast on one line, against vexo-sim --line-timing on a pseudo-terminal
// (and behind both kinds of gateway on loopback).
//
//   1. The sweep of all 247 addresses with twelve ballasts at 1-12, at 9600 and 115200 8N1: wall
//      time (median of the runs), against the wire's own cost of the same probes (every silent
//      address: the request and the wait, which keeps t3.5 too; every ballast: the probe and its
//      two identity reads at the wire-time limit).
//   2. The round-robin reader: one round of N = 1, 12, 32 ballasts (one compact block each, back
//      to back), median of the rounds, against the sum of the requests' wire-time limits.
//   3. The same rounds beside the form: a session connected to one more ballast runs its exchange
//      passes on the same line meanwhile; a round against the sum of its own requests' limits
//      plus those of the form's passes that fell into it, and the form's pace (a pass's wire
//      limit and its pause) against what it kept.
//   4. The form connected to an address where nothing answers (the factory 100 on a commissioned
//      line of twelve), at 9600: the sweep of 247 addresses against the same sweep without the
//      form, and a batch backup of the twelve against `vexo-cli bus backup` of them, in one run.
//   5. The overview's rounds over the plant of twelve (vexo-sim --plant) at 9600 with 3 of them
//      silenced: the round averaged over a window (60 s, 15 s with --quick, --silent-seconds N
//      for others, 300 for the figure over 5 minutes) against the same average with all
//      answering, and the rounds until a silenced ballast is shown down and, after a short
//      silence, back.
// Every run reads the simulator's count of requests that broke t3.5.
//
//   vexo-bench-bus [--quick] [--only-silent-form | --only-silent-rounds] [--silent-seconds N]
//
// Rows of the benchmark table on standard output (bench/run --only bus), details on standard
// error.
#include "bench/support/SimStats.h"
#include "bench/support/Stats.h"
#include "bench/support/Table.h"
#include "bench/support/WireTime.h"
#include "link/LinkTiming.h"
#include "link/VexoModbusClass.h"
#include "session/BatchBackup.h"
#include "session/BusPoller.h"
#include "session/BusSweep.h"
#include "session/DeviceSession.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildRun.h"
#include "tests/support/SimProcess.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace Project2;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string seconds(double ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", ms / 1000.0);
    return text;
}

std::vector<std::string> simArgs(int baud, const std::string &addresses)
{
    return {"--address", addresses, "--line-timing", "--no-jitter", "--baud", std::to_string(baud)};
}

void open(VexoModbusClass &bus, const std::string &port, int baud)
{
    bus.SerialPort = port;
    bus.Baudrate = baud;
    bus.ConnectionTimeout = ModbusClient::IsNetworkPort(port)
                                ? NetworkResponseTimeoutMs
                                : ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(baud));
    bus.Connect();
}

void sweepRows(int baud, Test::SimLine kind, int runs, std::uint64_t &violations)
{
    const Bench::WireTime wire{baud, 10};
    std::vector<double> times;
    std::size_t found = 0;
    BusSweep::Options options;
    options.line.baud = baud;
    options.network = kind != Test::SimLine::Pty;
    // What the sweep cannot go below: each silent address's t3.5, request and wait; each
    // ballast's probe and identity reads at the limit.
    const double silent =
        std::chrono::duration<double, std::milli>(BusSweep::silentCost(options)).count();
    const double answered =
        wire.exchangeLimitMs(Bench::ReadRequestBytes, Bench::readReplyBytes(1)) +
        wire.exchangeLimitMs(Bench::ReadRequestBytes, Bench::readReplyBytes(16)) +
        wire.exchangeLimitMs(Bench::ReadRequestBytes, Bench::readReplyBytes(20));
    const double bound = silent * (247 - 12) + answered * 12;
    for (int r = 0; r < runs; ++r) {
        Test::SimProcess sim(kind, simArgs(baud, "1-12"));
        VexoModbusClass bus;
        open(bus, sim.path(), baud);
        options.fullTimeoutMs = bus.ConnectionTimeout;
        const auto start = Clock::now();
        const SweepReport report = BusSweep(bus, options).run({});
        times.push_back(msSince(start));
        found = report.found.size();
        const auto c = Bench::readSimCounters(sim);
        violations += c.gapViolations;
        std::fprintf(stderr, "   sweep %s %d: %zu found in %.0f ms, %zu probes, t3.5 broken %llu\n",
                     Test::simLineName(kind), baud, found, times.back(), report.probes,
                     static_cast<unsigned long long>(c.gapViolations));
    }
    const double m = Bench::median(times);
    const double target = baud >= 115200 ? 3000 : 8000;
    std::string where = kind == Test::SimLine::Pty ? "pty" : std::string(Test::simLineName(kind));
    Bench::printRow({"bus",
                     "sweep of 247 addresses, 12 ballasts, " + std::to_string(baud) + " 8N1, " +
                         where + ", median of " + std::to_string(runs),
                     seconds(m),
                     "wire " + seconds(bound) + " (" + Bench::formatMs(silent) +
                         " a silent address); " + std::to_string(found) + " found",
                     Bench::formatRatio(m / bound), "<= " + seconds(target),
                     Bench::verdict(m <= target && found == 12)});
}

void roundRows(int baud, int n, int rounds, std::uint64_t &violations)
{
    const Bench::WireTime wire{baud, 10};
    Test::SimProcess sim(simArgs(baud, "1-" + std::to_string(n)));
    VexoModbusClass bus;
    open(bus, sim.path(), baud);
    std::vector<int> addresses;
    for (int a = 1; a <= n; ++a)
        addresses.push_back(a);
    BusPoller poller(bus, addresses, {bus.ConnectionTimeout});
    poller.round(); // identities
    const auto before = Bench::readSimCounters(sim);
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        poller.round();
        times.push_back(msSince(start));
    }
    const auto c = Bench::readSimCounters(sim) - before;
    violations += c.gapViolations;
    // A round's first request follows the last one's reply as any other does: every request
    // carries its t3.5.
    const double limit =
        n * wire.exchangeLimitMs(Bench::ReadRequestBytes,
                                 Bench::readReplyBytes(BusPoller::CompactBlock.count));
    const double m = Bench::median(times);
    std::fprintf(stderr,
                 "   round %d x%d: median %.2f ms (limit %.2f ms), p90 %.2f, t3.5 broken %llu\n",
                 baud, n, m, limit, Bench::percentile(times, 90),
                 static_cast<unsigned long long>(c.gapViolations));
    Bench::printRow(
        {"bus",
         "round of " + std::to_string(n) + " ballasts, 04x" +
             std::to_string(BusPoller::CompactBlock.count) + " each, " + std::to_string(baud) +
             " 8N1, median of " + std::to_string(rounds),
         Bench::formatMs(m),
         "sum of limits " + Bench::formatMs(limit) + " (" + Bench::formatDeltaMs(m - limit) + ")",
         Bench::formatRatio(m / limit), "<= 1.05",
         Bench::verdict(Bench::ratioMeets(m / limit, 1.05))});
}

void roundsBesideTheFormRows(int baud, int n, int rounds, std::uint64_t &violations)
{
    const Bench::WireTime wire{baud, 10};
    Test::SimProcess sim(simArgs(baud, "1-" + std::to_string(n + 1)));
    DeviceSession session("vexo-bench-bus");
    session.start();
    LineEndpoint form;
    form.port = sim.path();
    form.baud = baud;
    form.address = n + 1;
    form.responseTimeoutMs = ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(baud));
    if (!session.connectNow(form).connected) {
        std::fprintf(stderr, "   the form's session did not connect\n");
        return;
    }
    std::vector<int> addresses;
    for (int a = 1; a <= n; ++a)
        addresses.push_back(a);
    BusPoller poller(session.VexoModbus, addresses, {form.responseTimeoutMs});
    poller.round(); // identities
    const auto before = Bench::readSimCounters(sim);
    const double pollerLimit =
        n * wire.exchangeLimitMs(Bench::ReadRequestBytes,
                                 Bench::readReplyBytes(BusPoller::CompactBlock.count));
    const double passLimit =
        wire.exchangeLimitMs(Bench::ReadRequestBytes, Bench::readReplyBytes(42)) +
        wire.exchangeLimitMs(Bench::ReadRequestBytes, Bench::readReplyBytes(46));
    std::vector<double> ratios;
    double total = 0;
    std::uint64_t passes = 0;
    for (int r = 0; r < rounds; ++r) {
        const std::uint64_t passesBefore = session.completedPasses();
        const auto start = Clock::now();
        poller.round();
        const double took = msSince(start);
        const std::uint64_t during = session.completedPasses() - passesBefore;
        ratios.push_back(took / (pollerLimit + static_cast<double>(during) * passLimit));
        total += took;
        passes += during;
    }
    const auto c = Bench::readSimCounters(sim) - before;
    violations += c.gapViolations;
    session.shutDown();
    const double m = Bench::median(ratios);
    const double period = passes ? total / static_cast<double>(passes) : 0;
    const double pace = passLimit + static_cast<double>(ExchangeLoop::DefaultPause.count());
    std::fprintf(stderr,
                 "   beside the form %d x%d: median ratio %.3f, %llu passes, one every %.1f ms "
                 "(a pass and its pause %.1f ms), t3.5 broken %llu\n",
                 baud, n, m, static_cast<unsigned long long>(passes), period, pace,
                 static_cast<unsigned long long>(c.gapViolations));
    const std::string condition = "round of " + std::to_string(n) + " ballasts beside the form, " +
                                  std::to_string(baud) + " 8N1, median of " +
                                  std::to_string(rounds);
    Bench::printRow({"bus", condition, Bench::formatRatio(m),
                     "sum of the round's and the form's passes' limits", Bench::formatRatio(m),
                     "<= 1.05", Bench::verdict(Bench::ratioMeets(m, 1.05))});
    Bench::printRow({"bus", "the form's passes during those rounds, " + std::to_string(baud),
                     Bench::formatMs(period) + " a pass",
                     "a pass's limit and its pause " + Bench::formatMs(pace),
                     Bench::formatRatio(period / pace), "-", "-"});
}

// The form's session at `address`, on the line of `sim`; connected even where nothing answers
// (the port opens; its passes then fail, each wait after another).
std::unique_ptr<DeviceSession> formAt(Test::SimProcess &sim, int baud, int address)
{
    auto session = std::make_unique<DeviceSession>("vexo-bench-bus");
    session->start();
    LineEndpoint form;
    form.port = sim.path();
    form.baud = baud;
    form.address = address;
    form.responseTimeoutMs = ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(baud));
    session->connectNow(form);
    return session;
}

double sweepMs(Bus &bus, int baud)
{
    BusSweep::Options options;
    options.line.baud = baud;
    options.fullTimeoutMs = bus.ConnectionTimeout;
    const auto start = Clock::now();
    BusSweep(bus, options).run({});
    return msSince(start);
}

double batchBackupMs(Bus &bus, const std::string &port, int baud, const std::string &folder)
{
    std::filesystem::create_directories(folder);
    BackupTarget target;
    target.folder = folder;
    target.line.port = port;
    target.line.baud = baud;
    target.toolName = "vexo-bench-bus";
    std::vector<int> addresses;
    for (int a = 1; a <= 12; ++a)
        addresses.push_back(a);
    BatchJob job(addresses, BackupAction(bus, target));
    const auto start = Clock::now();
    job.run({});
    return msSince(start);
}

void silentFormRows(bool quick, std::uint64_t &violations)
{
    const int baud = 9600;
    const int runs = quick ? 1 : 3;
    std::vector<double> alone, beside, cli, batch;
    for (int r = 0; r < runs; ++r) {
        Test::SimProcess sim(simArgs(baud, "1-12"));
        {
            VexoModbusClass bus;
            open(bus, sim.path(), baud);
            alone.push_back(sweepMs(bus, baud));
        }
        const std::string folder = sim.directory() + "/cli-backup";
        std::filesystem::create_directories(folder);
        const auto start = Clock::now();
        const Test::ChildResult backup =
            Test::runChild({Test::cliProgram(), "--port", sim.path(), "--baud",
                            std::to_string(baud), "bus", "backup", folder, "--addresses", "1-12"},
                           std::chrono::seconds(120));
        cli.push_back(msSince(start));
        if (backup.status != 0)
            std::fprintf(stderr, "   vexo-cli bus backup: %s\n", backup.output.c_str());
        const auto session = formAt(sim, baud, 100);
        // The form has sat there a while: its passes are failing when the others begin.
        while (session->completedPasses() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        beside.push_back(sweepMs(session->VexoModbus, baud));
        batch.push_back(batchBackupMs(session->VexoModbus, sim.path(), baud,
                                      sim.directory() + "/batch-backup"));
        std::fprintf(stderr,
                     "   the form at a silent 100: sweep %.0f ms (alone %.0f ms), batch backup "
                     "%.0f ms (vexo-cli %.0f ms), %llu passes\n",
                     beside.back(), alone.back(), batch.back(), cli.back(),
                     static_cast<unsigned long long>(session->completedPasses()));
        session->shutDown();
        violations += Bench::readSimCounters(sim).gapViolations;
    }
    const double sweepRatio = Bench::median(beside) / Bench::median(alone);
    const double backupRatio = Bench::median(batch) / Bench::median(cli);
    Bench::printRow({"bus",
                     "sweep of 247, 12 ballasts, 9600, the form at a silent address, median of " +
                         std::to_string(runs),
                     seconds(Bench::median(beside)),
                     "without the form " + seconds(Bench::median(alone)),
                     Bench::formatRatio(sweepRatio), "<= 1.3",
                     Bench::verdict(Bench::ratioMeets(sweepRatio, 1.3))});
    Bench::printRow({"bus",
                     "batch backup of 12, 9600, the form at a silent address, median of " +
                         std::to_string(runs),
                     seconds(Bench::median(batch)),
                     "vexo-cli bus backup " + seconds(Bench::median(cli)),
                     Bench::formatRatio(backupRatio), "<= 1.3",
                     Bench::verdict(Bench::ratioMeets(backupRatio, 1.3))});
}

// Rounds as fast as they go for `seconds`: the mean round.
double meanRoundMs(BusPoller &poller, double windowSeconds)
{
    const auto start = Clock::now();
    int rounds = 0;
    while (msSince(start) < windowSeconds * 1000) {
        poller.round();
        ++rounds;
    }
    return msSince(start) / rounds;
}

bool shownDown(const BusPoller &poller, int address)
{
    for (const PolledBallast &b : poller.ballasts())
        if (b.snapshot.slave == address)
            return b.lost; // what the overview shows as «нет ответа с …»
    return false;
}

// Rounds until `address` is shown down (or up), the first round counting 1; -1 after `most`.
int roundsUntil(BusPoller &poller, int address, bool down, int most)
{
    for (int n = 1; n <= most; ++n) {
        poller.round();
        if (shownDown(poller, address) == down)
            return n;
    }
    return -1;
}

void silentRoundsRows(bool quick, double windowSeconds, std::uint64_t &violations)
{
    const int baud = 9600;
    Test::SimProcess sim({"--plant", "--line-timing", "--no-jitter", "--baud", "9600"});
    VexoModbusClass bus;
    open(bus, sim.path(), baud);
    std::vector<int> addresses;
    for (int a = 1; a <= 12; ++a)
        addresses.push_back(a);
    BusPoller poller(bus, addresses, {bus.ConnectionTimeout});
    poller.round(); // identities
    const double allAnswering = meanRoundMs(poller, windowSeconds);
    for (const int a : {3, 7, 11})
        sim.command("@" + std::to_string(a) + " silent on");
    const int down = roundsUntil(poller, 7, true, 20);
    const double withSilent = meanRoundMs(poller, windowSeconds);
    // Back after the long silence: its back-off (at most a minute) before it is asked again.
    sim.command("@7 silent off");
    const auto backAt = Clock::now();
    const int back = roundsUntil(poller, 7, false, 10000);
    const double backMs = msSince(backAt);
    // A short silence: until it is shown down, then it answers again.
    sim.command("@5 silent on");
    const int shortDown = roundsUntil(poller, 5, true, 20);
    sim.command("@5 silent off");
    const int shortBack = roundsUntil(poller, 5, false, 200);
    violations += Bench::readSimCounters(sim).gapViolations;
    std::fprintf(stderr,
                 "   3 of 12 silent: round %.1f ms (all answering %.1f ms) over %.0f s; down "
                 "after %d rounds (short silence %d), back after %d (long silence %d, %.1f s)\n",
                 withSilent, allAnswering, windowSeconds, down, shortDown, shortBack, back,
                 backMs / 1000);
    char window[32];
    std::snprintf(window, sizeof window, "%.0f s", windowSeconds);
    const std::string condition =
        std::string("overview rounds, plant of 12, 9600, 3 silent") + (quick ? " (quick)" : "");
    const double ratio = withSilent / allAnswering;
    Bench::printRow(
        {"bus", condition + ": the round, mean over " + window, Bench::formatMs(withSilent),
         "all answering, mean over " + std::string(window) + " " + Bench::formatMs(allAnswering),
         Bench::formatRatio(ratio), "<= 1.10", Bench::verdict(Bench::ratioMeets(ratio, 1.10))});
    Bench::printRow({"bus", condition + ": the cost of the 3 silent a round",
                     Bench::formatMs(withSilent - allAnswering * 9 / 12),
                     "9 healthy " + Bench::formatMs(allAnswering * 9 / 12), "-", "-", "-"});
    Bench::printRow({"bus", "a silenced ballast shown down (rounds after its silence)",
                     std::to_string(down) + ", short silence " + std::to_string(shortDown), "-",
                     "-", "<= 2",
                     Bench::verdict(down > 0 && down <= 2 && shortDown > 0 && shortDown <= 2)});
    Bench::printRow({"bus", "shown up again (rounds after it answers)",
                     "after a short silence: " + std::to_string(shortBack),
                     "after " + std::string(window) + " silent: " + std::to_string(back) +
                         " rounds, " + seconds(backMs) + " (its back-off)",
                     "-", "<= 2", Bench::verdict(shortBack > 0 && shortBack <= 2)});
}

} // namespace

int main(int argc, char **argv)
{
    bool quick = false;
    std::string only;
    double silentSeconds = 0; // 60 s, or 15 s with --quick
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quick")) {
            quick = true;
        } else if (!std::strcmp(argv[i], "--only-silent-form") ||
                   !std::strcmp(argv[i], "--only-silent-rounds")) {
            only = argv[i];
        } else if (!std::strcmp(argv[i], "--silent-seconds") && i + 1 < argc) {
            silentSeconds = std::stod(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: vexo-bench-bus [--quick] [--only-silent-form | "
                                 "--only-silent-rounds] [--silent-seconds N]\n");
            return 1;
        }
    }
    if (silentSeconds <= 0)
        silentSeconds = quick ? 15 : 60;
    std::uint64_t violations = 0;
    if (only == "--only-silent-form") {
        silentFormRows(quick, violations);
        return 0;
    }
    if (only == "--only-silent-rounds") {
        silentRoundsRows(quick, silentSeconds, violations);
        return 0;
    }
    std::fprintf(stderr, "1. the sweep of 247 addresses\n");
    for (const int baud : {9600, 115200})
        sweepRows(baud, Test::SimLine::Pty, quick ? 1 : 3, violations);
    if (!quick)
        for (const auto kind : {Test::SimLine::Tcp, Test::SimLine::Mbap})
            sweepRows(9600, kind, 1, violations);
    std::fprintf(stderr, "2. rounds of the round-robin reader\n");
    for (const int baud : {9600, 115200})
        for (const int n : {1, 12, 32})
            roundRows(baud, n, quick ? 3 : (baud == 9600 && n == 32 ? 10 : 30), violations);
    std::fprintf(stderr, "3. rounds beside the form's exchange\n");
    for (const int baud : {9600, 115200})
        for (const int n : {12, 32})
            roundsBesideTheFormRows(baud, n, quick ? 3 : 10, violations);
    std::fprintf(stderr, "4. beside the form at an address where nothing answers\n");
    silentFormRows(quick, violations);
    std::fprintf(stderr, "5. the overview's rounds with 3 of 12 silent\n");
    silentRoundsRows(quick, silentSeconds, violations);
    Bench::printRow({"bus", "requests less than t3.5 after a reply, all runs",
                     std::to_string(violations), "the simulator's count", "-", "0",
                     Bench::verdict(violations == 0)});
    return 0;
}

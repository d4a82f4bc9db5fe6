// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-bench-window: the real window on the offscreen platform, connected to the simulator at
// 115200 baud as a user connects it (port list, rate list, connect button).
#include "bench/support/Stats.h"
#include "bench/support/Table.h"
#include "bench/support/WireTime.h"
#include "bench/window/EventTiming.h"
#include "bench/window/Freshness.h"
#include "bench/window/ProcessUsage.h"
#include "bench/window/StartupProbe.h"
#include "bench/window/WindowDriver.h"
#include "bench/window/WindowOptions.h"
#include "link/ExchangeLoop.h"
#include "tests/support/SimProcess.h"
#include "ui/MyForm.h"
#include "ui/trends/TrendsWindow.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace Project2::Bench {

namespace {

// Measures the window against the targets below and prints the results as table rows. main() sets
// up the environment, then hands over to the start-up probe or to run(). run() times the start-ups
// in child processes, connects one window to a simulator and lets it warm up; after that it either
// idles for a profiler or produces the idle, freshness and trends rows in turn. idleRows() has to
// come before trendsRows(), which compares its own CPU figure with the one measured while the
// trends window was closed.
constexpr double StartupTargetMs = 1000;
constexpr double CpuTargetPercent = 1.0;
constexpr double TrendsCpuTargetPercent = 3.0;
constexpr double MemoryTargetMb = 45;
constexpr double PassTargetMs = 2;
// Part of the limit in freshnessRow(): a value that arrives just after a refresh waits almost this
// long for the next one.
constexpr double RefreshPeriodMs = 500;

// Progress goes to standard error, which keeps it out of the table on standard output.
void say(const std::string &text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

// The pattern must take exactly one double: "%.2f %%" with 0.5 gives "0.50 %". snprintf cuts the
// result at 63 characters.
std::string format(const char *pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

void startupRow(const WindowOptions &o)
{
    say("window: " + std::to_string(o.startupRuns) + " start-ups");
    std::string error;
    const auto ms = measureStartup(o.self, o.startupRuns, error);
    // One failed start makes the whole row a miss, even if earlier runs gave samples; the error
    // text takes the place of the reference.
    if (!error.empty()) {
        printRow({"window", "start to first refresh", "-", error, "-", "<= 1000 ms", "MISSED"});
        return;
    }
    const double m = median(ms);
    printRow(
        {"window", "start to first refresh, median of " + std::to_string(ms.size()) + " starts",
         formatMs(m), "display timer 500 ms", "-", "<= 1000 ms", verdict(m <= StartupTargetMs)});
}

void printPaintCensus(const EventTiming &app)
{
    // The count comes first in the pair, so sorting orders by count and then by name; the reverse
    // iterators put the largest at the front.
    std::vector<std::pair<int, std::string>> counts;
    for (const auto &[name, count] : app.paints())
        counts.emplace_back(count, name);
    std::sort(counts.rbegin(), counts.rend());
    // At least 1, so that an idle time without a pass does not divide by zero. 120 paint events
    // over 60 passes are listed as 2.00.
    const double passes = std::max<std::size_t>(1, app.passMs().size());
    say("paint events per refresh pass while idle (" + std::to_string(app.passMs().size()) +
        " passes):");
    for (const auto &[count, name] : counts)
        say(format("  %6.2f  ", count / passes) + name);
}

// The window left alone while connected: everything it costs is the refresh and the exchange.
// Returns the process's CPU in percent of one core.
double idleRows(const WindowOptions &o, EventTiming &app, const MyForm &window)
{
    say("window: idle for " + std::to_string(o.idleSeconds) + " s");
    // Drops the samples of the warm-up, so the medians below cover the idle time alone. The meter
    // is made last, just before the wait, to leave this preparation out of the CPU figure.
    app.clearSamples();
    app.countPaints(o.paintCensus);
    const CpuMeter cpu;
    runFor(std::chrono::seconds(o.idleSeconds));
    // Both figures are read straight after the wait, before the census and the rows add work of
    // their own.
    const double percent = cpu.percentOfOneCore();
    const double uiPercent = cpu.threadPercentOfOneCore();
    app.countPaints(false);
    if (o.paintCensus)
        printPaintCensus(app);
    const Memory memory = processMemory();
    const std::string over =
        std::to_string(o.idleSeconds) + " s connected at " + std::to_string(o.baud) + " baud";

    // 0.3 s of CPU in 30 s is 1.00 %, which still meets the target because the comparison includes
    // it.
    printRow({"window", "CPU, whole process (exchange thread included), " + over,
              format("%.2f %%", percent), format("of one core; UI thread %.2f %%", uiPercent), "-",
              "<= 1 %", verdict(percent <= CpuTargetPercent)});
    printRow({"window", "resident memory, peak (VmHWM)", format("%.1f MB", memory.peakMb),
              format("VmRSS %.1f MB at the end; ", memory.residentMb) +
                  std::to_string(window.lineLog.size()) + " frames kept (line view not opened)",
              "-", "<= 45 MB", verdict(memory.peakMb <= MemoryTargetMb)});
    const auto &passes = app.passMs();
    // Without a pass there is no median to judge, so the row is a miss; the CPU figure is still
    // returned for trendsRows().
    if (passes.empty()) {
        printRow({"window", "refresh pass", "-", "no pass ran", "-", "<= 2 ms", "MISSED"});
        return percent;
    }
    // The verdict rests on the median; the 99th percentile is shown beside it and decides nothing.
    const double m = median(passes);
    printRow({"window",
              "refresh pass (DisplayMainScreen), median of " + std::to_string(passes.size()),
              formatMs(m), "p99 " + formatMs(percentile(passes, 99)), "-", "<= 2 ms",
              verdict(m <= PassTargetMs)});
    if (!app.repaintMs().empty())
        printRow({"window",
                  "repaint after the passes, median of " + std::to_string(app.repaintMs().size()),
                  formatMs(median(app.repaintMs())),
                  "p99 " + formatMs(percentile(app.repaintMs(), 99)), "-", "-", "-"});
    return percent;
}

// The same, with the trends window open and following the live data: its 10 Hz redraw of the
// last five minutes on top of the window's own work.
void trendsRows(const WindowOptions &o, MyForm &window, double closedPercent)
{
    say("window: trends window open and following live for " + std::to_string(o.idleSeconds) +
        " s");
    Trends::TrendsWindow *trends = window.showTrends();
    runFor(std::chrono::seconds(1)); // laid out and drawn once
    // Started after the settling second, so the cost of opening the window is not counted as
    // following live.
    const CpuMeter cpu;
    runFor(std::chrono::seconds(o.idleSeconds));
    const double percent = cpu.percentOfOneCore();
    const double uiPercent = cpu.threadPercentOfOneCore();
    const Memory memory = processMemory();
    // Asked before close(), while the window is still in the state that was measured. If it no
    // longer follows, the verdict fails however low the CPU figure is, since a view that stands
    // still is not the case being measured.
    const bool following = trends->followsLive();
    trends->close();
    // The ratio column is open over closed: 2.4 % against 0.8 % gives 3.00. It is 0 when the
    // closed figure is 0, which avoids the division.
    printRow({"window",
              "CPU, whole process, trends window open and following live, " +
                  std::to_string(o.idleSeconds) + " s at " + std::to_string(o.baud) + " baud",
              format("%.2f %%", percent),
              format("UI thread %.2f %%; ", uiPercent) +
                  format("trends closed %.2f %% (row above)", closedPercent) +
                  (following ? "" : "; STOPPED FOLLOWING"),
              format("%.2f", closedPercent > 0 ? percent / closedPercent : 0), "<= 3 %",
              verdict(following && percent <= TrendsCpuTargetPercent)});
    printRow({"window", "resident memory with the trends window open (VmRSS)",
              format("%.1f MB", memory.residentMb), format("VmHWM %.1f MB", memory.peakMb), "-",
              "-", "-"});
}

void freshnessRow(const WindowOptions &o, MyForm &window, Test::SimProcess &sim)
{
    say("window: " + std::to_string(o.changes) + " register changes");
    const Freshness f = measureFreshness(window, sim, o.changes);
    // One exchange pass (both block reads at the wire-time limit and the loop's pause) and one
    // refresh period.
    const WireTime line{o.baud, 10};
    const double passMs = line.exchangeLimitMs(ReadRequestBytes, readReplyBytes(42)) +
                          line.exchangeLimitMs(ReadRequestBytes, readReplyBytes(46)) +
                          static_cast<double>(ExchangeLoop::DefaultPause.count());
    // If a pass came to 60 ms, the limit would be 560 ms.
    const double limit = passMs + RefreshPeriodMs;
    if (f.latencyMs.empty()) {
        printRow({"window", "register change to screen", "-", "never shown", "-",
                  "<= " + formatMs(limit), "MISSED"});
        return;
    }
    // Changes that never showed have no latency and cannot raise this figure, so the verdict also
    // asks for missed to be 0.
    const double p99 = percentile(f.latencyMs, 99);
    std::string reference = "median " + formatMs(median(f.latencyMs)) + ", limit one pass " +
                            formatMs(passMs) + " + 500 ms";
    if (f.missed)
        reference += ", " + std::to_string(f.missed) + " never shown";
    printRow({"window",
              "register change to screen, p99 of " + std::to_string(o.changes) + " changes",
              formatMs(p99), reference, formatRatio(p99 / limit), "<= " + formatMs(limit),
              verdict(p99 <= limit && f.missed == 0)});
}

int run(int argc, char **argv)
{
    // Parsed before the application object exists, so --help or a mistake exits without starting
    // Qt.
    const WindowOptions o = parseWindowOptions(argc, argv);
    EventTiming app(argc, argv);
    // The start-ups run before the simulator and this process's window are created, so neither
    // competes with the children for the processor.
    if (!o.idleOnly)
        startupRow(o);

    // Declared before the window, so the window is destroyed first, while the simulator object
    // still exists.
    Test::SimProcess sim({"--baud", std::to_string(o.baud), "--line-timing"}, o.simPath);
    const QString port = QString::fromStdString(sim.path());
    MyForm window(QStringList{port});
    app.watch(&window);
    window.show();
    connectWindow(window, port, o.baud);
    // Drops what was recorded while connecting. The warm-up that follows is kept, so the count
    // printed by the idle-only branch covers both waits; idleRows() clears again for its own
    // figures.
    app.clearSamples();
    runFor(std::chrono::seconds(o.warmUpSeconds));
    if (o.idleOnly) {
        if (o.trendsOpen)
            window.showTrends();
        runFor(std::chrono::seconds(o.idleSeconds));
        // What a profiler run needs to turn its totals into figures per pass.
        std::printf("idle-passes %zu\n", app.passMs().size());
        const Memory memory = processMemory();
        say(format("memory after the idle run: VmRSS %.1f MB, ", memory.residentMb) +
            format("VmHWM %.1f MB, ", memory.peakMb) + std::to_string(window.lineLog.size()) +
            " frames kept, " + std::to_string(window.lineLog.statistics().requests) +
            " requests counted");
    } else {
        const double closedPercent = idleRows(o, app, window);
        freshnessRow(o, window, sim);
        trendsRows(o, window, closedPercent);
    }
    window.close();
    return 0;
}

} // namespace

} // namespace Project2::Bench

int main(int argc, char **argv)
{
    // Set before an application object is made, because Qt chooses its platform at that point. A
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every run starts from the factory line settings, whatever the user's own runs remembered.
    const QTemporaryDir config;
    // The folder lasts until main() returns, so it outlives the window in run(). Each start-up
    // child passes through main() too and gets a fresh folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Its autosaved recordings are measured as a user's are, but kept out of the user's folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(config.filePath(QStringLiteral("data"))));
    try {
        // Looked for ahead of parseWindowOptions(), which does not know this option and would exit
        // with status 2.
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], Project2::Bench::StartupProbeOption) == 0)
                return Project2::Bench::runStartupProbe(argc, argv);
        return Project2::Bench::run(argc, argv);
    } catch (const std::exception &e) {
        // Status 1 means that the run broke off; a missed target shows only in its row, and run()
        // still returns 0.
        std::fprintf(stderr, "vexo-bench-window: %s\n", e.what());
        return 1;
    }
}

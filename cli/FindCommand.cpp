// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli find [--factory-address] [--all]: looks for a ballast whose line settings are not
// known, over every rate, framing and address, and prints the options that reach it.
#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/PrintableText.h"
#include "link/DeviceFinder.h"

#include <ostream>

namespace Project2::Cli {

namespace {

// Sweeps the line settings for a ballast and reports hits on standard output, with progress and
// explanations on standard error. RunFind checks its arguments, then gives DeviceFinder a stop
// token and two callbacks, one for progress and one for each device found. The report that comes
// back is tested in a fixed order to choose the exit status, and adviceText words its advice when
// nothing was found.
std::string adviceText(const FinderReport &report)
{
    switch (report.advice()) {
    case FinderReport::Advice::None:
        return {};
    case FinderReport::Advice::CheckWiring:
        return "nothing answered at any setting: check the wiring and the ballast's power; "
               "first swap the A and B wires";
    case FinderReport::Advice::WrongSettings: {
        std::string where;
        // The separator is added only once the list has text, so two settings read "first, second"
        // with no comma at either end.
        for (const LineSettings &s : report.garbageAt)
            where += (where.empty() ? "" : ", ") + framingText(s);
        return "something answers but could not be read (" + where +
               "): a device at other line settings (parity?) or a disturbed line";
    }
    case FinderReport::Advice::EchoOnly:
        return "only our own requests came back: the adapter echoes, and no ballast answers";
    }
    return {};
}

} // namespace

int RunFind(CommandContext &c)
{
    const bool factoryOnly = c.args.flag("--factory-address");
    const bool all = c.args.flag("--all");
    // Both flags are taken before this check, otherwise they would be reported as left over
    // themselves.
    if (const std::string bad = c.args.leftOver(); !bad.empty()) {
        c.err << "vexo-cli: find: " << bad << "\n";
        return ExitUsage;
    }
    ProbePlanner::Options options;
    options.everyAddress = !factoryOnly;
    DeviceFinder finder(c.line.port, options, c.line.frameObserver);
    // Stopped by Ctrl-C, or by the first find unless every address of its settings is wanted.
    std::stop_source stop;
    // A source of its own lets the first find end the sweep while c.stop stays untouched, which is
    // how an interruption is told apart below. If c.stop was already requested, the callback runs
    // right here and the sweep starts out stopped.
    std::stop_callback interrupted(c.stop, [&stop] { stop.request_stop(); });
    // Compared in steps of 50: with 0 here, probes 1 to 49 give 0 / 50 and stay quiet, while 50
    // gives 1 and prints. A count that jumps from 48 to 53 still prints, which a test for exact
    // multiples would miss.
    std::size_t lastShown = 0;
    const FinderReport report = finder.run(
        stop.get_token(),
        [&](const FinderProgress &p) {
            // A line every 50 probes on standard error, so a long search shows it is alive.
            if (p.done / 50 != lastShown / 50 || p.done == 0) {
                // The time left is rounded up to whole seconds: 1200 ms shows as 2 s, and 0 is
                // shown only when nothing is left.
                c.err << "vexo-cli: find: trying " << framingText(p.probe.line) << " address "
                      << int(p.probe.address) << " (" << p.done << "/" << p.total << ", at most "
                      << (p.timeLeft.count() + 999) / 1000 << " s left)\n";
                lastShown = p.done;
            }
        },
        [&](const FoundDevice &d) {
            c.out << "found: --baud " << d.line.baud << " --parity " << parityName(d.line.parity)
                  << " --stop-bits " << stopBitsCount(d.line.stopBits) << " --address "
                  << int(d.address);
            if (!d.typeName.empty())
                c.out << "  (" << PrintableText(d.typeName) << ")";
            if (d.exceptionAnswer)
                c.out << "  [answered with an exception]";
            // endl flushes, so a find is visible at once even when --all keeps the sweep going.
            c.out << std::endl;
            if (!all)
                stop.request_stop();
        });
    if (report.networkAddress) {
        c.err << "vexo-cli: find: " << c.line.port
              << " is a gateway's address: the gateway sets the serial side's rate, parity and "
                 "stop bits, so there is nothing to sweep; try addresses with --address N read\n";
        return ExitUsage;
    }
    if (!report.portError.empty()) {
        c.err << "vexo-cli: cannot open " << c.line.port << ": " << report.portError << "\n";
        return ExitLine;
    }
    if (report.echo)
        c.err << "vexo-cli: find: the adapter echoes our requests (echo on)\n";
    // Tested before the interruption: a sweep stopped by Ctrl-C after a find still counts as done.
    if (!report.devices.empty())
        return ExitOk;
    if (c.stop.stop_requested())
        return ExitInterrupted;
    c.err << "vexo-cli: find: no ballast found after " << report.probes
          << " probes: " << adviceText(report) << "\n";
    return ExitLine;
}

} // namespace Project2::Cli

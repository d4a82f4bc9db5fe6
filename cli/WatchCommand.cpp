// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli watch [--csv] [--interval MS]: one line of measurements per pass until Ctrl-C.
#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/LineConnection.h"
#include "model/IsoTime.h"
#include "model/RegisterMap.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>

namespace Project2::Cli {

namespace {

// Waits `interval`, or less when stop is requested.
void pause(std::chrono::milliseconds interval, const std::stop_token &stop)
{
    // The mutex is local because there is no shared state to guard; the wait only requires one.
    // Nobody notifies and the predicate is always false, so just the timeout or a stop request
    // ends it.
    std::mutex lock;
    std::condition_variable_any woken;
    std::unique_lock guard(lock);
    woken.wait_for(guard, stop, interval, [] { return false; });
}

// Takes the cell's value out of a block that starts at FirstInputRegister, so only cells inside
// the input block may be passed. The temperature is signed: raw 65531 prints as -5. It is
// recognised by the object's address, so a copy of the cell would print unsigned.
std::string value(const VexoDataClass &cell, const std::vector<std::uint16_t> &block)
{
    const std::uint16_t raw = block[cell.GetAddress() - RegisterMap::FirstInputRegister];
    return &cell == &Temperature_Deg ? std::to_string(static_cast<std::int16_t>(raw))
                                     : std::to_string(raw);
}

} // namespace

int RunWatch(CommandContext &c)
{
    const bool csv = c.args.flag("--csv");
    long interval = 500;
    if (const auto text = c.args.option("--interval")) {
        const auto n = ParseInteger(*text, 0, 3600000);
        if (!n) {
            c.err << "vexo-cli: watch: --interval must be 0..3600000 ms\n";
            return ExitUsage;
        }
        interval = *n;
    }
    if (const std::string bad = c.args.leftOver(); !bad.empty()) {
        c.err << "vexo-cli: watch: " << bad << "\n";
        return ExitUsage;
    }
    LineConnection connection(c.line);
    if (const LineOpenResult opened = connection.open(); !opened)
        return ReportOpenFailure(c.err, c.line.port, opened);
    // The input cells, in register order: what the ballast measures and counts.
    std::vector<const RegisterMap::NamedCell *> cells;
    for (const auto &named : RegisterMap::AllCells)
        if (RegisterMap::IsInputRegister(named.cell->GetAddress()))
            cells.push_back(&named);
    if (csv) {
        c.out << "time,status";
        for (const auto *named : cells)
            c.out << "," << named->name;
        c.out << std::endl;
    }
    while (!c.stop.stop_requested()) {
        std::vector<std::uint16_t> block;
        const RequestOutcome outcome = connection.link().ballast().readRegisters(
            RegisterMap::FirstInputRegister, RegisterMap::InputBlock.count, block, c.stop);
        if (outcome.result == RequestOutcome::Result::Stopped)
            break;
        c.out << (csv ? isoUtcNow() + "," : isoUtcNow() + " ");
        if (!outcome.done()) {
            // A pass without an answer is a line of its own, never a row of zeros.
            c.out << (csv ? "no-answer" : "no answer") << std::string(csv ? cells.size() : 0, ',')
                  << std::endl;
        } else if (csv) {
            c.out << "ok";
            for (const auto *named : cells)
                c.out << "," << value(*named->cell, block);
            c.out << std::endl;
        } else {
            for (const auto *named : cells)
                c.out << " " << named->name << "=" << value(*named->cell, block);
            c.out << std::endl;
        }
        pause(std::chrono::milliseconds(interval), c.stop);
    }
    return ExitInterrupted;
}

} // namespace Project2::Cli

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/SaveSequence.h"

#include "cli/ExitStatus.h"
#include "model/AccessCodes.h"
#include "model/RegisterMap.h"

#include <array>
#include <chrono>
#include <ostream>
#include <thread>

namespace Project2::Cli {

namespace {

// The ballast finishes saving and starts using its new line settings within this time; the
// reconnection waits it out, like the window's.
constexpr auto BallastSwitchOverPause = std::chrono::milliseconds(2000);
// How long a save may take before the command stops waiting for its outcome.
constexpr auto SaveDeadline = std::chrono::seconds(15);
// The pause between two reads of the saving state; within the 15 s deadline that makes about 75
// reads at most.
constexpr auto SavePoll = std::chrono::milliseconds(200);

// The line the ballast's registers describe; the connection's own where a code is unknown.
LineOptions ballastLine(const LineOptions &current, const std::vector<std::uint16_t> &r)
{
    // Expects four registers in the order address, rate, parity, stop bits. Each one is judged
    // alone: an unknown rate code keeps the current rate while a valid new address is still taken
    // over.
    LineOptions line = current;
    if (r[0] >= MinSlaveAddress && r[0] <= MaxSlaveAddress)
        line.address = r[0];
    line.baud = baudFromCode(r[1]).value_or(line.baud);
    line.parity = parityFromCode(r[2]).value_or(line.parity);
    line.stopBits = stopBitsFromCode(r[3]).value_or(line.stopBits);
    return line;
}

bool sameLine(const LineOptions &a, const LineOptions &b)
{
    return a.address == b.address && a.line() == b.line();
}

} // namespace

// Reads the line settings, sends the save code, reconnects if the settings differ from the line in
// use, then polls until the ballast reports an outcome. Returns the exit status, having printed
// the reason for any failure.
int RunSaveSequence(Session &session, std::ostream &out, std::ostream &err)
{
    VexoModbusClass &link = session.link();
    std::vector<std::uint16_t> lineRegisters;
    // Read before the save code goes out: afterwards the ballast may already answer only on its
    // new line settings, which could then no longer be asked for on this line.
    RequestOutcome outcome =
        link.ReadRegistersNow(DeviceModbusAddress.GetAddress(), 4, lineRegisters);
    if (!outcome.done())
        return ReportFailure(err, "read the ballast's line settings", outcome);
    outcome = link.WriteRegisterNow(CommandSaveSetting.GetAddress(), AccessCodes::Save);
    if (!outcome.done())
        return ReportFailure(err, "send the save command", outcome);

    // Worked out while session.line() still gives the old line; the reconnection changes what the
    // session is compared with.
    const LineOptions next = ballastLine(session.line(), lineRegisters);
    if (!sameLine(next, session.line())) {
        out << "the ballast's line settings changed: reconnecting at " << DescribeLine(next)
            << "\n";
        std::this_thread::sleep_for(BallastSwitchOverPause);
        if (const std::string why = session.reconnect(next); !why.empty()) {
            err << "vexo-cli: cannot reopen " << next.port << ": " << why << "\n";
            return ExitLine;
        }
    }

    const auto deadline = std::chrono::steady_clock::now() + SaveDeadline;
    // Starts as the save code, meaning still saving, so that no outcome is assumed before a read
    // has succeeded.
    std::uint16_t state = AccessCodes::Save;
    while (true) {
        std::vector<std::uint16_t> value;
        // A failed read does not end the wait, as the ballast may be silent for a moment; it is
        // tried again until the deadline.
        outcome = link.ReadRegistersNow(CommandSaveSetting.GetAddress(), 1, value);
        if (outcome.done())
            state = value[0];
        // The register holds the save code while the saving lasts, and any other value is the
        // outcome.
        if (outcome.done() && state != AccessCodes::Save)
            break;
        // Tested after the read, so at least one read is made whatever the time. The last read
        // picks the message: a failed one is reported as a line failure, a good one as still
        // saving.
        if (std::chrono::steady_clock::now() >= deadline) {
            if (!outcome.done())
                return ReportFailure(
                    err, "read the saving state at " + DescribeLine(session.line()), outcome);
            err << "vexo-cli: the ballast is still saving after "
                << std::chrono::duration_cast<std::chrono::seconds>(SaveDeadline).count() << " s\n";
            return ExitDifferent;
        }
        std::this_thread::sleep_for(SavePoll);
    }
    // Zero means saved; any other value that ended the loop is the ballast's own failure state and
    // is printed as it came.
    if (state != 0) {
        err << "vexo-cli: the ballast reports that saving failed (state " << state << ")\n";
        return ExitDifferent;
    }
    out << "settings saved; connected at " << DescribeLine(session.line()) << "\n";
    return ExitOk;
}

} // namespace Project2::Cli

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/SaveReport.h"

#include "cli/ExitStatus.h"
#include "link/LinkSaveSequence.h"

#include <chrono>
#include <ostream>

namespace Project2::Cli {

namespace {

// How long a save may take before the command stops waiting for its outcome.
constexpr auto SaveDeadline = std::chrono::seconds(15);

// Gives the middle part of the message printed when the save succeeded but the connection stayed
// behind. None yields an empty text, and the caller does not ask for it.
std::string refusalText(SaveOutcome::Refusal refusal)
{
    switch (refusal) {
    case SaveOutcome::Refusal::AddressZero:
        return "its address is not one a connection can use";
    case SaveOutcome::Refusal::UnknownCode:
        return "its rate, parity or stop bits code names no setting";
    case SaveOutcome::Refusal::SharedLine:
        return "other ballasts stay on the line in use";
    case SaveOutcome::Refusal::None:
        break;
    }
    return {};
}

} // namespace

int RunSaveAndReport(LineConnection &connection, std::ostream &out, std::ostream &err)
{
    // A copy, because connection.line() may change when the sequence reconnects, while the
    // callback and the reopen message still need the line the command began with.
    const LineOptions before = connection.line();
    std::string reopenError;
    SaveTiming timing;
    timing.outcomeWait = SaveDeadline;
    // The callback captures locals by reference and is called from run(), so these locals must
    // live until the sequence has finished.
    SaveSequence sequence = LinkSaveSequence(
        connection.link(), before,
        [&](const Endpoint &line) {
            // Only the Endpoint part is replaced; the other options, such as the timeout, carry
            // over. The port is put back after the assignment: the ballast can change its address
            // or rate, but not which port it is reached through.
            LineOptions next = before;
            static_cast<Endpoint &>(next) = line;
            next.port = before.port;
            out << "the ballast's line settings changed: reconnecting at " << DescribeLine(next)
                << std::endl;
            // An empty detail means the line is open again. The text is kept outside the callback
            // because the sequence learns only true or false, and the NotReopened case prints the
            // reason.
            reopenError = connection.reopenHeld(next).detail;
            return reopenError.empty();
        },
        timing);
    const SaveOutcome outcome = sequence.run(NewLine::Follow);

    using End = SaveOutcome::End;
    // The ballast's own state tells whether a code whose answer was lost got there: when the
    // check found neither the save nor the saving, the code is what failed.
    const bool codeFailed = !outcome.code.done();
    // Only these two ends are blamed on the code. With Saved, the lost answer is merely mentioned
    // further down, and the remaining ends report their own failure.
    if (codeFailed && (outcome.end == End::NotStored || outcome.end == End::StateNotRead))
        return ReportFailure(err, "send the save command", outcome.code);
    // Every end but Saved returns from the switch, so the code after it may count on the settings
    // being stored.
    switch (outcome.end) {
    case End::EditsNotSent: // a command has no edits of its own waiting
    case End::LineNotRead:
        return ReportFailure(err, "read the ballast's line settings", outcome.failure);
    case End::NotSent:
    case End::WouldLeaveLine: // the command's line follows, never holds
        return ReportFailure(err, "send the save command", outcome.failure);
    case End::NotReopened:
        err << "vexo-cli: cannot reopen " << before.port << ": " << reopenError << "\n";
        return ExitLine;
    // Names connection.line(), not before: by now the connection may have moved to the ballast's
    // new settings.
    case End::StateNotRead:
        return ReportFailure(err, "read the saving state at " + DescribeLine(connection.line()),
                             outcome.failure);
    case End::CheckBroken:
        return ReportFailure(err, "check the saving state at " + DescribeLine(connection.line()),
                             outcome.failure);
    case End::StillSaving:
        err << "vexo-cli: the ballast is still saving after "
            << std::chrono::duration_cast<std::chrono::seconds>(SaveDeadline).count() << " s\n";
        return ExitDifferent;
    case End::NotStored:
        err << "vexo-cli: the ballast reports that saving failed (state " << outcome.state << ")\n";
        return ExitDifferent;
    case End::Saved:
        break;
    }
    if (codeFailed)
        out << "the answer to the save command was lost (" << outcome.code.detail
            << "), but the ballast reports its settings saved" << std::endl;
    // The settings are stored but the connection stayed where it was, so a script gets
    // ExitDifferent and not success, and the message gives the line still in use.
    if (outcome.refusal != SaveOutcome::Refusal::None) {
        err << "vexo-cli: settings saved, but the connection cannot follow the ballast's new line "
               "settings: "
            << refusalText(outcome.refusal) << "; still connected at "
            << DescribeLine(connection.line()) << "\n";
        return ExitDifferent;
    }
    out << "settings saved; connected at " << DescribeLine(connection.line()) << "\n";
    return ExitOk;
}

} // namespace Project2::Cli

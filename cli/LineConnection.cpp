// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/LineConnection.h"

#include "cli/ExitStatus.h"

#include <ostream>

namespace Project2::Cli {

// Owns the link for one command and words its failures. open() takes the bus lock itself, while
// reopenHeld() relies on the caller's lock; both end in openLine(). The two report functions print
// one message and return the matching exit status.
LineConnection::LineConnection(const LineOptions &line)
    : mLine(line)
{
    // One extra try after a timeout, like the window's link.
    mLink.NumberOfRetries = 1;
}

LineConnection::~LineConnection()
{
    BusLock guard(mLink);
    mLink.Disconnect();
}

LineOpenResult LineConnection::open()
{
    BusLock guard(mLink);
    return openLine();
}

LineOpenResult LineConnection::reopenHeld(const LineOptions &line)
{
    // Replaced before opening, so line() and fileLine() give the new settings even if the opening
    // fails.
    mLine = line;
    return openLine();
}

LineOpenResult LineConnection::openLine()
{
    mLink.setFrameObserver(mLine.frameObserver);
    return LineOpener(mLink).open(WithResponseTimeout(mLine, mLine.timeoutMs));
}

Endpoint LineConnection::fileLine() const
{
    // Copies just the Endpoint part; the timeout, the verbose flag and the observer stay behind.
    return mLine;
}

int ReportOpenFailure(std::ostream &err, const std::string &port, const LineOpenResult &result)
{
    err << "vexo-cli: cannot open " << port << ": " << result.detail << "\n";
    return ExitLine;
}

// Call it only for an outcome that is not done: Done has no text of its own and would be reported
// as a line failure.
int ReportFailure(std::ostream &err, const std::string &what, const RequestOutcome &outcome)
{
    using R = RequestOutcome::Result;
    switch (outcome.result) {
    case R::Stopped:
        err << "vexo-cli: interrupted\n";
        return ExitInterrupted;
    case R::Refused:
        err << "vexo-cli: " << what << ": the ballast refused: " << outcome.detail << "\n";
        return ExitDifferent;
    case R::NotConnected:
    case R::LineFault:
    case R::Done:
        break;
    }
    err << "vexo-cli: " << what << ": "
        << (outcome.noAnswer ? "no answer from the ballast"
                             : "failed on the line, worth another try")
        << " (" << outcome.detail << ")\n";
    return ExitLine;
}

} // namespace Project2::Cli

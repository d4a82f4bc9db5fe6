// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/Session.h"

#include "backup/ServiceLogin.h"
#include "cli/ExitStatus.h"
#include "link/LinkTiming.h"

#include <ostream>

namespace Project2::Cli {

Session::Session(const LineOptions &line)
    : mLine(line)
{
    // One extra try after a timeout, like the window's link.
    mLink.NumberOfRetries = 1;
}

// The guard lives only inside this body, so the lock is released before mLink itself is destroyed.
Session::~Session()
{
    BusLock guard(mLink);
    mLink.Disconnect();
}

// Only copies the line options into the link; connect() has to follow for them to be used.
void Session::apply()
{
    mLink.SerialPort = mLine.port;
    mLink.setFrameObserver(mLine.frameObserver);
    mLink.Baudrate = mLine.baud;
    mLink.Parity = mLine.parity;
    mLink.StopBits = mLine.stopBits;
    mLink.UnitIdentifier = mLine.address;
    // A timeout above 0 wins. With 0 or less, a network port gets the fixed network timeout and
    // any other port one computed from its baud rate.
    mLink.ConnectionTimeout =
        mLine.timeoutMs > 0 ? mLine.timeoutMs
        : ModbusClient::IsNetworkPort(mLine.port)
            ? NetworkResponseTimeoutMs
            : ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(mLine.baud));
}

std::string Session::open()
{
    apply();
    BusLock guard(mLink);
    return connect();
}

// Closing and reopening happen under a single hold of the bus lock, so no other holder gets in
// between. reopenHeld() is used because open() would take the lock itself.
std::string Session::reconnect(const LineOptions &line)
{
    BusLock guard(mLink);
    mLink.Disconnect();
    return reopenHeld(line);
}

std::string Session::reopenHeld(const LineOptions &line)
{
    // Replaced before the attempt: line() gives the new settings even when connecting then fails.
    mLine = line;
    apply();
    return connect();
}

// Expects the bus lock to be held. A std::exception becomes its text, so the callers test for an
// empty string instead of catching.
std::string Session::connect()
{
    try {
        mLink.Connect();
    } catch (const std::exception &error) {
        return error.what();
    }
    return {};
}

Endpoint Session::fileLine() const
{
    return mLine;
}

// Meant for outcomes that are not done: a Done passed here would be reported as a line failure
// with ExitLine.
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

ServiceSession::ServiceSession(Session &session, Backup::Level wanted, std::stop_token stop)
    : mSession(session)
{
    mPrevious = Backup::ReadServiceLevel(session.link(), mOutcome, stop);
    mGranted = mPrevious;
    // Returning here leaves mChanged false, so leave() sends nothing for a level that was never
    // touched.
    if (!mOutcome.done() || mPrevious == wanted)
        return;
    if (stop.stop_requested()) {
        mOutcome = RequestOutcome{}; // stopped
        return;
    }
    // The login and its read-back are one step that a stop does not cut. Counted as changed
    // before it: if the answer is lost the level may still have changed, and leaving is tried.
    mChanged = true;
    mGranted = Backup::RequestServiceLevel(session.link(), wanted, mOutcome);
}

ServiceSession::~ServiceSession()
{
    leave();
}

bool ServiceSession::leave()
{
    if (!mChanged)
        return true;
    // Cleared before the request, so the destructor does not repeat a return that an explicit
    // leave() already tried, even a failed one.
    mChanged = false;
    RequestOutcome outcome;
    Backup::RequestServiceLevel(mSession.link(), mPrevious, outcome);
    return outcome.done();
}

} // namespace Project2::Cli

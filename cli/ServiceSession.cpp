// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/ServiceSession.h"

#include "backup/ServiceLogin.h"

namespace Project2::Cli {

ServiceSession::ServiceSession(LineConnection &connection, Backup::Level wanted,
                               std::stop_token stop)
    : mConnection(connection)
{
    mPrevious = Backup::ReadServiceLevel(connection.link(), mOutcome, stop);
    mGranted = mPrevious;
    if (!mOutcome.done() || mPrevious == wanted)
        return;
    if (stop.stop_requested()) {
        mOutcome = RequestOutcome{}; // stopped
        return;
    }
    // The login and its read-back are one step that a stop does not cut. Counted as changed
    // before it: if the answer is lost the level may still have changed, and leaving is tried.
    mChanged = true;
    mGranted = Backup::RequestServiceLevel(connection.link(), wanted, mOutcome);
}

ServiceSession::~ServiceSession()
{
    leave();
}

bool ServiceSession::leave()
{
    if (!mChanged)
        return true;
    mChanged = false;
    RequestOutcome outcome;
    Backup::RequestServiceLevel(mConnection.link(), mPrevious, outcome);
    return outcome.done();
}

} // namespace Project2::Cli

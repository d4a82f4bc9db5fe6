// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/ServiceSession.h"

namespace Project2::Cli {

// The login is the ballast's own (BallastOnBus::enterLevel): a level that already allows what is
// wanted is kept, and a code the ballast does not accept is no failure here: the command says
// what was granted, in its own words.
ServiceSession::ServiceSession(LineConnection &connection, Backup::Level wanted,
                               std::stop_token stop)
    : mConnection(connection)
{
    mOutcome = connection.link().ballast().enterLevel(wanted, mLogin, std::move(stop));
    if (mOutcome.result == RequestOutcome::Result::Refused && mOutcome.exceptionCode == 0)
        mOutcome = RequestOutcome{RequestOutcome::Result::Done, 0, false, {}};
}

ServiceSession::~ServiceSession()
{
    leave();
}

bool ServiceSession::leave()
{
    const RequestOutcome outcome = mConnection.link().ballast().leaveLevel(mLogin);
    mLogin.changed = false;
    return outcome.done();
}

} // namespace Project2::Cli

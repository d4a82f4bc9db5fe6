// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsCatalog.h"
#include "cli/LineConnection.h"

#include <stop_token>

namespace Project2::Cli {

// Asks for `wanted` unless the ballast's level already allows it and, when it ends, returns the
// ballast to the level it had before (also after Ctrl-C: that request is not stoppable). A stop
// that comes before the login request keeps it off the line (outcome() then says Stopped).
class ServiceSession
{
public:
    ServiceSession(LineConnection &connection, Backup::Level wanted, std::stop_token stop = {});
    ~ServiceSession();
    ServiceSession(const ServiceSession &) = delete;
    ServiceSession &operator=(const ServiceSession &) = delete;

    const RequestOutcome &outcome() const { return mOutcome; } // of the login request
    Backup::Level granted() const { return mLogin.now; }
    Backup::Level previous() const { return mLogin.before; }
    // Returns to the previous level now; false when that request failed.
    bool leave();

private:
    LineConnection &mConnection;
    RequestOutcome mOutcome;
    BallastLogin mLogin;
};

} // namespace Project2::Cli

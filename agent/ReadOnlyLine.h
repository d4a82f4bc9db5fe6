// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "agent/AgentConfig.h"
#include "link/BallastSnapshot.h"
#include "link/LineOpener.h"
#include "model/RegisterMap.h"

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

namespace Project2::Agent {

// The agent's only way onto a line, and it can only read: the line's client is kept in here and
// nothing of it that writes is offered. This file alone of the agent names the client, so no
// other part of the agent can reach a write even by mistake (a test checks the agent's objects
// for any reference to one). The line opens through the line opener, as the window's and
// vexo-cli's do.
class ReadOnlyLine
{
public:
    explicit ReadOnlyLine(const LineConfig &config);
    ~ReadOnlyLine();
    ReadOnlyLine(const ReadOnlyLine &) = delete;
    ReadOnlyLine &operator=(const ReadOnlyLine &) = delete;

    // Opens the line (closing it first); a failure leaves it closed.
    LineOpenResult open();
    void close();
    // Open, and the port has not gone away under a request.
    bool usable() const;
    // Ends a request in flight at once (from any thread); the line is closed.
    void cancel();

    // The input registers 30001 + `range.start` ... into the snapshot's input image in one
    // request; it is then read completely. `once`: without the line's retries (a ballast silent
    // the last time costs the others one wait, not one per retry).
    RequestOutcome readInputs(BallastSnapshot &snapshot, const RegisterMap::Range &range, bool once,
                              std::stop_token stop);
    // The ballast's type name and firmware version into the snapshot.
    RequestOutcome readIdentity(BallastSnapshot &snapshot, std::stop_token stop);
    // Whether anything answers at `slave` (an exception counts: a device is there).
    bool probe(int slave, std::stop_token stop);

    // Requests sent and answers taken since the agent started on this line (they survive
    // reconnects, as counters must).
    std::uint64_t requests() const;
    std::uint64_t answers() const;

private:
    void settle();

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace Project2::Agent

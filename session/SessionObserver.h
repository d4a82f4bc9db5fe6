// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/SaveSequence.h"
#include "session/SessionState.h"

#include <cstddef>
#include <string>

namespace Project2 {

struct ConnectOutcome;
struct LostPort;

// Why pending writes were let go unsent.
enum class DropReason {
    Disconnected,   // the user closed the connection
    LinkLost,       // the port went away; whatever comes back may be another ballast
    AddressChanged, // the requests now go to another slave address
};

// Someone who shows or follows a device session (the form, the tool windows, the command-line
// tool). Every call comes on the session owner's thread, from the owner's own call into the
// session (connect, disconnect, poll); an observer may call back into the session.
class SessionObserver
{
public:
    virtual ~SessionObserver() = default;

    virtual void sessionStateChanged(SessionState from, SessionState to)
    {
        (void)from;
        (void)to;
    }
    // A connect asked for by the user (`byUser`) or by the reconnection has ended.
    virtual void connectFinished(const ConnectOutcome &outcome, bool byUser)
    {
        (void)outcome;
        (void)byUser;
    }
    // The port went away under the link; the session now waits for it.
    virtual void linkLost(const LostPort &lost, std::size_t droppedWrites)
    {
        (void)lost;
        (void)droppedWrites;
    }
    // The lost port came back under another name (a USB adapter renumbered).
    virtual void portMoved(const std::string &port) { (void)port; }
    virtual void pendingWritesDropped(std::size_t count, DropReason reason)
    {
        (void)count;
        (void)reason;
    }
    // The save sequence has got to `stage` (DeviceSession::startSave()).
    virtual void saveStageChanged(SaveStage stage) { (void)stage; }
    // The save sequence has ended; the session is no longer Saving.
    virtual void saveFinished(const SaveOutcome &outcome) { (void)outcome; }
    // The autosave stopped on a write error (see DeviceSession::autosaveFailure()).
    virtual void autosaveFailed() {}
};

} // namespace Project2

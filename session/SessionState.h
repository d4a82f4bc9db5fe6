// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace Project2 {

// Where a device session stands. Live and LineError are read off the exchange's own verdict (the
// last pass went well, or a request of it failed); the others are the session's doing.
enum class SessionState {
    Closed,         // no port open, nothing waited for
    Connecting,     // a gateway's address being reached on the exchange thread
    Live,           // open, and the last pass went well (or none ran yet since the connect)
    LineError,      // open, but a request failed since the last good pass; writes wait
    WaitingForPort, // the port went away under the link; it reopens when the port is back
    Saving,         // the save sequence owns the line (it may close and reopen it)
};

const char *sessionStateName(SessionState state);

} // namespace Project2

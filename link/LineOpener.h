// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/ModbusClient.h"
#include "model/LineCodes.h"

#include <cstdint>
#include <string>

namespace Project2 {

// Why a line did not open, sorted by what the engineer can do about it; each program puts these
// into its own words. The system's answer (errno, or a negative getaddrinfo() code for a host
// name) decides, so the same failure gets the same code whoever opened the line.
enum class LineOpenFailure : std::uint8_t {
    None,
    Busy,             // another program holds the port
    NoSuchPort,       // no device at that path: an adapter unplugged, a path mistyped
    NotATerminal,     // something is there, but not a serial port
    PermissionDenied, // the user may not open the port (not in the dialout group)
    NameLookupFailed, // a gateway's host name is unknown, or the name servers did not answer
    Refused,          // the gateway's host is there, but nothing listens on that port
    TimedOut,         // the gateway did not take the connection within the connect's bound
    Unreachable,      // no route to the gateway's network or host
    BadAddress,       // a gateway's address that cannot be read (no port, unknown scheme...)
    Cancelled,        // a disconnect from another thread cut the connect short
    Other,            // anything else: a rate the driver refuses, an unlisted error
};

// The code for a failed open's system error (errno; negative: getaddrinfo()).
LineOpenFailure LineOpenFailureFor(int systemError);

struct LineOpenResult
{
    LineOpenFailure failure = LineOpenFailure::None;
    int systemError = 0; // what the system answered, 0 when nothing did
    std::string detail;  // the link's own account, in English; empty when opened

    bool opened() const { return failure == LineOpenFailure::None; }
    explicit operator bool() const { return opened(); }
};

// Where a line goes and how long its answers may take: a device path or a gateway's
// tcp://HOST:PORT or mbap://HOST[:PORT], the line settings (not used through a gateway), the
// default slave, and the response timeout.
struct LineEndpoint : Endpoint
{
    int responseTimeoutMs = 500;

    bool network() const { return ModbusClient::IsNetworkPort(port); }
};

// The response timeout that suits `line` when nobody chose one: a gateway's, or the rate's.
int DefaultResponseTimeout(const Endpoint &line);
// `line` with the response timeout `timeoutMs`, or the default one when that is 0 or less.
LineEndpoint WithResponseTimeout(const Endpoint &line, int timeoutMs);

// The one way onto a line for the window, vexo-cli and the agent: it sets a client (a Bus, the
// window's device link) to an endpoint and opens it in place, and tells a failure by its code.
// The caller owns the client and keeps other requests off it meanwhile (the bus lock, or no other
// user yet); a disconnect from another thread may cut an open short.
class LineOpener
{
public:
    explicit LineOpener(ModbusClient &client)
        : mClient(client)
    {}

    // Puts the endpoint into the client's settings; applies to the next open.
    void set(const LineEndpoint &endpoint);
    // Opens the line the client is set to. A client that did not open is left closed.
    LineOpenResult open();
    LineOpenResult open(const LineEndpoint &endpoint);

private:
    LineOpenResult failed(LineOpenFailure failure, int systemError, std::string detail);

    ModbusClient &mClient;
};

} // namespace Project2

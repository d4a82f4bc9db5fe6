// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/LineOpener.h"

#include "link/LinkTiming.h"
#include "link/NetworkAddress.h"

#include <cerrno>

namespace Project2 {

// Applies an endpoint's settings to a ModbusClient, connects it, and turns whatever goes wrong
// into a LineOpenFailure with the system's code and the error's text. Each failure inside open()
// leaves through failed(), which disconnects the client first. The helpers choose the failure code
// and the response timeout.
LineOpenFailure LineOpenFailureFor(int systemError)
{
    using F = LineOpenFailure;
    // errno values are positive, so the sign alone tells a getaddrinfo() code apart.
    if (systemError < 0)
        return F::NameLookupFailed;
    switch (systemError) {
    case EBUSY:
        return F::Busy;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return F::NoSuchPort;
    case ENOTTY:
        return F::NotATerminal;
    case EACCES:
    case EPERM:
        return F::PermissionDenied;
    case ECONNREFUSED:
        return F::Refused;
    case ETIMEDOUT:
        return F::TimedOut;
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
        return F::Unreachable;
    default:
        return F::Other;
    }
}

int DefaultResponseTimeout(const Endpoint &line)
{
    return ModbusClient::IsNetworkPort(line.port)
               ? NetworkResponseTimeoutMs
               : ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(line.baud));
}

LineEndpoint WithResponseTimeout(const Endpoint &line, int timeoutMs)
{
    LineEndpoint endpoint;
    // Assigns just the Endpoint part, leaving the timeout for the next line: a timeoutMs of 0 or
    // -1 gives the default, 800 stays 800.
    static_cast<Endpoint &>(endpoint) = line;
    endpoint.responseTimeoutMs = timeoutMs > 0 ? timeoutMs : DefaultResponseTimeout(line);
    return endpoint;
}

void LineOpener::set(const LineEndpoint &endpoint)
{
    mClient.UnitIdentifier = endpoint.address;
    mClient.SerialPort = endpoint.port;
    mClient.Baudrate = endpoint.baud;
    mClient.Parity = endpoint.parity;
    mClient.StopBits = endpoint.stopBits;
    mClient.ConnectionTimeout = endpoint.responseTimeoutMs;
}

LineOpenResult LineOpener::open(const LineEndpoint &endpoint)
{
    set(endpoint);
    return open();
}

LineOpenResult LineOpener::open()
{
    try {
        mClient.Connect();
        return {};
    } catch (const ModbusError &error) {
        // Tested before the system error, so that a deliberate disconnect is not sorted as a line
        // fault.
        if (error.kind() == ModbusError::Kind::Cancelled)
            return failed(LineOpenFailure::Cancelled, 0, error.what());
        // The client says EINVAL both for an address it cannot read and for a rate the driver
        // will not run at; only the first is the engineer's typing.
        if (error.systemError() == EINVAL && looksLikeNetworkAddress(mClient.SerialPort) &&
            !parseNetworkAddress(mClient.SerialPort).address)
            return failed(LineOpenFailure::BadAddress, EINVAL, error.what());
        return failed(LineOpenFailureFor(error.systemError()), error.systemError(), error.what());
    } catch (const std::exception &error) {
        return failed(LineOpenFailure::Other, 0, error.what());
    }
}

LineOpenResult LineOpener::failed(LineOpenFailure failure, int systemError, std::string detail)
{
    // `detail` was taken by value, so the text is already our own copy when the client is closed.
    mClient.Disconnect();
    return {failure, systemError, std::move(detail)};
}

} // namespace Project2

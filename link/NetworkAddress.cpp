// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/NetworkAddress.h"

#include <algorithm>
#include <cctype>

namespace Project2 {

namespace {

// Turns the text of a network port setting into scheme, host and port, and back again.
// parseNetworkAddress strips the scheme, splits host from port, checks each part with the helpers
// here, and leaves at the first problem with a message and a Problem code. Parsing opens no
// connection and looks up no name, so a well-formed address may still be unreachable.
constexpr std::string_view TcpScheme = "tcp://";
constexpr std::string_view MbapScheme = "mbap://";

using Problem = ParsedNetworkAddress::Problem;

// The empty address is what marks a failure: ModbusClient tests it before using the result and
// puts the text into its error.
ParsedNetworkAddress failure(Problem problem, std::string text)
{
    return {std::nullopt, std::move(text), problem};
}

bool validHostName(std::string_view host)
{
    // An empty string passes all_of, so callers check for emptiness themselves. The cast matters
    // because isalnum is undefined for negative char values.
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
    });
}

// Hex digits, colons and dots, then a zone after '%' (fe80::1%eth0).
bool validIpv6(std::string_view host)
{
    // Without a '%', percent is npos and substr takes the whole host. Only the characters are
    // checked, plus at least one colon, not the grouping of the digits.
    const auto percent = host.find('%');
    const std::string_view address = host.substr(0, percent);
    const std::string_view zone =
        percent == std::string_view::npos ? std::string_view{} : host.substr(percent + 1);
    return !address.empty() && address.find(':') != std::string_view::npos &&
           std::all_of(address.begin(), address.end(),
                       [](char c) {
                           return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' ||
                                  c == '.';
                       }) &&
           (percent == std::string_view::npos || (!zone.empty() && validHostName(zone)));
}

std::optional<std::uint16_t> parsePort(std::string_view digits)
{
    // Five digits at most keeps stol from overflowing, and digits only rules out signs and spaces.
    // "00502" gives 502, while "65536" passes here and fails the range check below.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const long value = std::stol(std::string(digits));
    if (value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace

std::string NetworkAddress::text() const
{
    // Only an IPv6 host contains a colon; the brackets keep its colons apart from the port's, so
    // parseNetworkAddress can read the result.
    const bool ipv6 = host.find(':') != std::string::npos;
    return std::string(framing == Framing::Mbap ? MbapScheme : TcpScheme) +
           (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool looksLikeNetworkAddress(std::string_view port)
{
    // Any scheme counts, even an unknown one, so a mistyped scheme gets the parser's error instead
    // of being opened as a serial device.
    return port.find("://") != std::string_view::npos;
}

ParsedNetworkAddress parseNetworkAddress(std::string_view text)
{
    NetworkAddress address;
    std::string_view rest;
    if (text.starts_with(TcpScheme)) {
        rest = text.substr(TcpScheme.size());
    } else if (text.starts_with(MbapScheme)) {
        address.framing = NetworkAddress::Framing::Mbap;
        rest = text.substr(MbapScheme.size());
    } else {
        return failure(Problem::UnknownScheme,
                       "unknown kind of address (use tcp://HOST:PORT or mbap://HOST:PORT)");
    }
    if (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);

    std::string_view host;
    std::string_view port;
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        if (close == std::string_view::npos)
            return failure(Problem::BadIpv6, "the IPv6 address has no closing bracket");
        // For "[::1]:502" close is 4, so host is "::1" and after is ":502".
        host = rest.substr(1, close - 1);
        const std::string_view after = rest.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            return failure(Problem::BadPort, "expected :PORT after the IPv6 address");
        port = after.empty() ? after : after.substr(1);
        if (host.empty() || !validIpv6(host))
            return failure(Problem::BadIpv6, "not an IPv6 address: " + std::string(host));
    } else {
        const auto colon = rest.rfind(':');
        host = colon == std::string_view::npos ? rest : rest.substr(0, colon);
        port = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (colon != std::string_view::npos && port.empty())
            return failure(Problem::NoPort, "the port number is missing after the colon");
        // An unbracketed "fe80::1" was split at its last colon into "fe80:" and "1"; the colon
        // left in host gives it away.
        if (host.find(':') != std::string_view::npos)
            return failure(Problem::BadIpv6, "an IPv6 address goes in brackets: [::1]:502");
        if (host.empty())
            return failure(Problem::NoHost, "the host is missing");
        if (!validHostName(host))
            return failure(Problem::BadHost, "not a host name or address: " + std::string(host));
    }
    address.host = std::string(host);
    if (port.empty()) {
        if (address.framing == NetworkAddress::Framing::RtuOverTcp)
            return failure(Problem::NoPort,
                           "a gateway for RTU over TCP needs its port: tcp://HOST:PORT");
        address.port = ModbusTcpPort;
    } else if (const auto number = parsePort(port)) {
        address.port = *number;
    } else {
        return failure(Problem::BadPort,
                       "the port must be a number 1..65535, not " + std::string(port));
    }
    return {address, {}, Problem::None};
}

} // namespace Project2

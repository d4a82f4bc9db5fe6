// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Project2 {

// A ballast behind an Ethernet gateway, named where a serial port's path would stand:
//   tcp://HOST:PORT    a gateway that passes RTU frames through unchanged ("RTU over TCP")
//   mbap://HOST[:PORT] a gateway that speaks Modbus TCP (port 502 unless given)
// HOST is a name, an IPv4 address or an IPv6 address in brackets ([::1]).
struct NetworkAddress
{
    enum class Framing { RtuOverTcp, Mbap };

    Framing framing = Framing::RtuOverTcp;
    std::string host;
    std::uint16_t port = 0;

    // "tcp://host:port" as the user would type it again.
    std::string text() const;
    bool operator==(const NetworkAddress &) const = default;
};

inline constexpr std::uint16_t ModbusTcpPort = 502;

// True when `port` is meant as a network address (it starts with a scheme), well formed or not;
// a device path never is.
bool looksLikeNetworkAddress(std::string_view port);

struct ParsedNetworkAddress
{
    // What is wrong with a malformed address, as a code for the window to word; `error` says it
    // in English.
    enum class Problem { None, UnknownScheme, NoHost, BadHost, BadIpv6, NoPort, BadPort };

    std::optional<NetworkAddress> address;
    std::string error; // set when address is empty: what is wrong, in words
    Problem problem = Problem::None;
};

ParsedNetworkAddress parseNetworkAddress(std::string_view text);

} // namespace Project2

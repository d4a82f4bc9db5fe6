// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/HostLookup.h"
#include "link/NetworkAddress.h"
#include "link/Transport.h"

#include <chrono>
#include <string>
#include <vector>

namespace Project2 {

// A TCP connection to an Ethernet gateway that passes RTU frames through unchanged.
//
// The gateway keeps the serial side's pace, so this side has no character time or frame gap of
// its own. Small frames go out at once (TCP_NODELAY); keep-alive probes every second after two
// idle seconds, and a limit on unacknowledged data, make a dead peer an error within about five
// seconds even while nothing is asked. A peer that closes the connection is an I/O error on the
// next read, like a serial port that hangs up.
class TcpLine : public Transport
{
public:
    // Keep-alive: first probe after this much silence, then one per interval, given up after
    // the count; the same bound for data sent but never acknowledged.
    static constexpr int KeepAliveIdleSeconds = 2;
    static constexpr int KeepAliveIntervalSeconds = 1;
    static constexpr int KeepAliveProbes = 3;
    static constexpr std::chrono::milliseconds UnacknowledgedLimit{5000};

    TcpLine() = default;
    ~TcpLine() override;

    // Connects to the first of the host's `addresses` (lookUpHost()) that accepts by `deadline`
    // (cancel() ends it early); `timeout` is the bound the user set, for the message. Throws
    // ModbusError (Open) whose systemError() is ECONNREFUSED (nobody listens), ETIMEDOUT,
    // EHOSTUNREACH or ENETUNREACH (cannot reach).
    void open(const NetworkAddress &address, const std::vector<ResolvedAddress> &addresses,
              Clock::time_point deadline, std::chrono::milliseconds timeout);
    void close() noexcept override;
    bool isOpen() const noexcept override { return mFd >= 0; }
    const NetworkAddress &address() const noexcept { return mAddress; }

    std::size_t discardInput(Bytes *keep = nullptr) override;
    void writeAll(std::span<const std::uint8_t> bytes) override;
    void drainOutput() override {}
    bool waitForInput(Clock::time_point deadline) override;
    std::size_t readAvailable(Bytes &buffer) override;

    std::chrono::microseconds characterTime() const override { return {}; }
    std::chrono::microseconds frameGap() const override { return {}; }

protected:
    // The socket's own bytes, for a transport that frames them itself: at most `limit` of
    // what is waiting, without blocking.
    std::size_t readSocket(Bytes &buffer, std::size_t limit);
    void writeSocket(std::span<const std::uint8_t> bytes);
    std::size_t discardSocket(Bytes *keep);

private:
    int connectOne(const ResolvedAddress &candidate, Clock::time_point deadline, int &error);
    [[noreturn]] void failWait(int error) override { failIo("poll", error); }
    [[noreturn]] void failIo(const std::string &what, int error) const;

    int mFd = -1;
    NetworkAddress mAddress;
};

// The text of a failed connect for `error` (errno, or a negative getaddrinfo() code).
std::string connectErrorText(const NetworkAddress &address, int error,
                             std::chrono::milliseconds timeout);

// The addresses of `address`'s host, waited for until `deadline`. The wait may be long: hold no
// lock that a disconnect needs. Throws ModbusError: Open with the negative getaddrinfo() code
// when the host is unknown (EAI_AGAIN when the name servers did not answer in time), Cancelled
// after lookup.cancel().
std::vector<ResolvedAddress> lookUpHost(HostLookup &lookup, const NetworkAddress &address,
                                        HostLookup::Clock::time_point deadline,
                                        std::chrono::milliseconds timeout);

} // namespace Project2

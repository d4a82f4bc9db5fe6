// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Project2 {

// One address a host name stands for, ready for socket() and connect().
struct ResolvedAddress
{
    int family = 0;
    int socketType = 0;
    int protocol = 0;
    sockaddr_storage address{};
    socklen_t length = 0;
};

struct Resolution
{
    int error = 0; // 0, a getaddrinfo() code (negative), or errno when that was EAI_SYSTEM
    std::vector<ResolvedAddress> addresses;
};

// Looks up a host's TCP addresses; may block for as long as the name servers take.
using HostResolver = std::function<Resolution(const std::string &host, std::uint16_t port)>;
// getaddrinfo(), numeric addresses included.
Resolution resolveWithSystem(const std::string &host, std::uint16_t port);

// Host name lookups that the one who waits can walk away from. getaddrinfo() cannot be cut short
// and waits for unreachable name servers far past any connect deadline, so each lookup runs on a
// thread of its own and the caller waits only until its deadline or a cancel(); the lookup then
// goes on alone. Whoever asks for the same host and port before that lookup's result has been
// taken gets that result instead of starting another lookup, so a reconnect loop never piles
// them up; a result nobody takes is dropped with the next lookup of another name.
class HostLookup
{
public:
    using Clock = std::chrono::steady_clock;
    enum class Outcome { Done, TimedOut, Cancelled };

    explicit HostLookup(HostResolver resolver = resolveWithSystem);
    ~HostLookup();
    HostLookup(const HostLookup &) = delete;
    HostLookup &operator=(const HostLookup &) = delete;

    // For lookups started from now on.
    void setResolver(HostResolver resolver);

    // Waits for the lookup of host:port until `deadline`, or until a cancel() made after the
    // call began. Thread-safe.
    Outcome resolve(const std::string &host, std::uint16_t port, Clock::time_point deadline,
                    Resolution &result);
    // Ends every wait in resolve() at once; the lookups themselves go on. Any thread.
    void cancel();

private:
    struct Job;
    struct Shared;
    std::shared_ptr<Shared> mShared; // the lookups' threads hold it too
};

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/HostLookup.h"

#include <netdb.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace Project2 {

// Resolves host names on detached threads, so that a caller can stop waiting while getaddrinfo()
// is still busy. A call to resolve() joins the current lookup or starts one, then sleeps on a
// condition variable until the job is done, a cancel is counted or the deadline passes. The job
// and the shared state are held by shared_ptr, so a thread can finish after its HostLookup is
// gone.
Resolution resolveWithSystem(const std::string &host, std::uint16_t port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo *found = nullptr;
    const std::string service = std::to_string(port);
    Resolution resolution;
    const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (error != 0) {
        resolution.error = error == EAI_SYSTEM ? errno : error;
        return resolution;
    }
    for (const addrinfo *a = found; a; a = a->ai_next) {
        // An address too large for the storage is skipped, since the copy below would overrun it.
        if (a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        ResolvedAddress address;
        address.family = a->ai_family;
        address.socketType = a->ai_socktype;
        address.protocol = a->ai_protocol;
        std::memcpy(&address.address, a->ai_addr, a->ai_addrlen);
        address.length = a->ai_addrlen;
        resolution.addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    return resolution;
}

struct HostLookup::Job
{
    std::string host;
    std::uint16_t port = 0;
    bool done = false;
    Resolution result;
};

// `lock` guards every field here and the jobs' `done` and `result`.
struct HostLookup::Shared
{
    std::mutex lock;
    std::condition_variable changed;
    std::uint64_t cancels = 0;
    HostResolver resolver;
    std::shared_ptr<Job> current; // the last lookup started, until its result is taken
};

HostLookup::HostLookup(HostResolver resolver)
    : mShared(std::make_shared<Shared>())
{
    mShared->resolver = std::move(resolver);
}

HostLookup::~HostLookup()
{
    cancel();
}

void HostLookup::setResolver(HostResolver resolver)
{
    std::lock_guard lock(mShared->lock);
    mShared->resolver = resolver ? std::move(resolver) : HostResolver(resolveWithSystem);
}

HostLookup::Outcome HostLookup::resolve(const std::string &host, std::uint16_t port,
                                        Clock::time_point deadline, Resolution &result)
{
    Shared &s = *mShared;
    std::unique_lock lock(s.lock);
    // A count rather than a flag: a cancel from before this call is ignored, and one cancel ends
    // all current waits without anything to reset.
    const std::uint64_t cancelsAtStart = s.cancels;
    std::shared_ptr<Job> job = s.current;
    if (!job || job->host != host || job->port != port) {
        job = std::make_shared<Job>();
        job->host = host;
        job->port = port;
        // Detached: nobody may have to wait for it, not even a destructor. What it needs, it
        // holds itself.
        std::thread([shared = mShared, job, resolver = s.resolver, host, port] {
            Resolution resolution;
            try {
                resolution = resolver(host, port);
            } catch (...) {
                // An exception leaving the thread would end the program, so it becomes a lookup
                // error.
                resolution.error = EAI_FAIL;
            }
            // The lock is taken only after the resolver returns, so a slow lookup holds up neither
            // cancel() nor other callers.
            std::lock_guard lock(shared->lock);
            job->result = std::move(resolution);
            job->done = true;
            shared->changed.notify_all();
        }).detach();
        s.current = job;
    }
    s.changed.wait_until(lock, deadline, [&] { return job->done || s.cancels != cancelsAtStart; });
    // Checked before the cancel count, so a finished result is handed over even if a cancel came
    // too.
    if (job->done) {
        result = job->result;
        // Another caller may have put a different job here during the wait; that one must stay.
        if (s.current == job)
            s.current.reset();
        return Outcome::Done;
    }
    return s.cancels != cancelsAtStart ? Outcome::Cancelled : Outcome::TimedOut;
}

void HostLookup::cancel()
{
    std::lock_guard lock(mShared->lock);
    ++mShared->cancels;
    mShared->changed.notify_all();
}

} // namespace Project2

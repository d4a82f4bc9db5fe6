// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/ReadOnlyLine.h"

#include "link/Bus.h"
#include "model/ModbusExceptions.h"
#include "model/RegisterMap.h"

#include <algorithm>
#include <atomic>

namespace Project2::Agent {

// Owns the bus of one line and lets callers open it, read ballasts and probe addresses. Each read
// builds a short-lived BallastReader on the shared bus and reports its outcome, also marking the
// snapshot. The totals of requests and answers are the sum of the bus's present counts and those
// that settle() moved aside, so settle() has to run before a connect clears the bus's counts.
class ReadOnlyLine::Private
{
public:
    LineConfig config;
    Bus bus;
    // The bus's own counts start again at each connect.
    std::atomic<std::uint64_t> requestsBefore{0};
    std::atomic<std::uint64_t> answersBefore{0};
};

ReadOnlyLine::ReadOnlyLine(const LineConfig &config)
    : d(std::make_unique<Private>())
{
    d->config = config;
    Endpoint line;
    line.port = config.port;
    line.setLine(config.settings);
    LineOpener(d->bus).set(WithResponseTimeout(line, config.timeoutMs));
    d->bus.NumberOfRetries = config.retries;
}

ReadOnlyLine::~ReadOnlyLine()
{
    close();
}

void ReadOnlyLine::settle()
{
    // The exchange takes and clears the count in one step, so a packet counted meanwhile is not
    // lost. With 40 put aside and 10 on the bus, this leaves 50 and 0: the sum stays 50.
    d->requestsBefore += d->bus.TXPackets.exchange(0);
    d->answersBefore += d->bus.RXPackets.exchange(0);
}

LineOpenResult ReadOnlyLine::open()
{
    BusLock lock(d->bus);
    settle();
    d->bus.Disconnect();
    return LineOpener(d->bus).open();
}

void ReadOnlyLine::close()
{
    // Disconnects before taking the lock: a request in flight may hold it, and is ended this way
    // instead of waited for. Settling under the lock then takes in that request's counts too.
    d->bus.Disconnect();
    BusLock lock(d->bus);
    settle();
}

bool ReadOnlyLine::usable() const
{
    return d->bus.Connected() && !d->bus.LineLost();
}

void ReadOnlyLine::cancel()
{
    // Takes no lock, since that could mean waiting for the very request it is to end. The counts
    // stay on the bus until the next open() or close() settles them.
    d->bus.Disconnect();
}

RequestOutcome ReadOnlyLine::readInputs(BallastSnapshot &snapshot, const RegisterMap::Range &range,
                                        bool once, std::stop_token stop)
{
    BallastReader ballast(d->bus, snapshot.slave);
    if (once) {
        ModbusClient::RequestBounds bounds;
        bounds.timeoutMs = d->bus.ConnectionTimeout;
        bounds.retries = 0;
        ballast.setReadBounds(bounds);
    }
    std::vector<std::uint16_t> values;
    const RequestOutcome outcome = ballast.readRegisters(
        static_cast<std::uint16_t>(RegisterMap::FirstInputRegister + range.start), range.count,
        values, std::move(stop));
    // Tells of this request alone: after a failure the input image and readAt still hold what an
    // earlier read left there.
    snapshot.blocksRead = outcome.done();
    if (!outcome.done())
        return outcome;
    // A range starting at 10 with two registers fills input[10] and input[11]; at() throws if the
    // range runs past the image.
    for (std::size_t i = 0; i < values.size(); ++i)
        snapshot.input.at(static_cast<std::size_t>(range.start) + i) = values[i];
    snapshot.readAt = std::chrono::system_clock::now();
    return outcome;
}

RequestOutcome ReadOnlyLine::readIdentity(BallastSnapshot &snapshot, std::stop_token stop)
{
    const RequestOutcome outcome =
        BallastReader(d->bus, snapshot.slave)
            .readIdentity(snapshot.deviceName, snapshot.softVersion, std::move(stop));
    snapshot.identityRead = outcome.done();
    return outcome;
}

// A search over 247 addresses cannot wait a reading's full timeout at each, with retries: a
// present ballast answers one register quickly, and the search is repeated at the next start.
bool ReadOnlyLine::probe(int slave, std::stop_token stop)
{
    ModbusClient::RequestBounds bounds;
    // The line's own timeout still wins when it is shorter: on a serial port 1000 ms becomes 150,
    // but 100 stays 100.
    bounds.timeoutMs = std::min(d->bus.ConnectionTimeout.load(),
                                ModbusClient::IsNetworkPort(d->config.port) ? 300 : 150);
    bounds.retries = 0;
    BallastReader ballast(d->bus, slave);
    ballast.setReadBounds(bounds);
    std::vector<std::uint16_t> values;
    const RequestOutcome outcome =
        ballast.readRegisters(RegisterMap::FirstInputRegister, 1, values, std::move(stop));
    // A gateway can send an exception of its own for an address where nothing answers, so only
    // codes that come from the slave count as a device. Code 0 means there was no exception.
    return outcome.done() ||
           (outcome.exceptionCode != 0 && exceptionFromSlave(outcome.exceptionCode));
}

std::uint64_t ReadOnlyLine::requests() const
{
    return d->requestsBefore + d->bus.TXPackets;
}

std::uint64_t ReadOnlyLine::answers() const
{
    return d->answersBefore + d->bus.RXPackets;
}

} // namespace Project2::Agent

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/ReadOnlyLine.h"

#include "link/Bus.h"
#include "link/LinkTiming.h"
#include "model/ModbusExceptions.h"
#include "model/RegisterMap.h"

#include <algorithm>
#include <atomic>

namespace Project2::Agent {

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
    Bus &bus = d->bus;
    bus.SerialPort = config.port;
    bus.Baudrate = config.settings.baud;
    bus.Parity = config.settings.parity;
    bus.StopBits = config.settings.stopBits;
    bus.NumberOfRetries = config.retries;
    bus.ConnectionTimeout =
        config.timeoutMs > 0 ? config.timeoutMs
        : ModbusClient::IsNetworkPort(config.port)
            ? NetworkResponseTimeoutMs
            : ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(config.settings.baud));
}

ReadOnlyLine::~ReadOnlyLine()
{
    close();
}

void ReadOnlyLine::settle()
{
    d->requestsBefore += d->bus.TXPackets.exchange(0);
    d->answersBefore += d->bus.RXPackets.exchange(0);
}

std::string ReadOnlyLine::open()
{
    BusLock lock(d->bus);
    settle();
    try {
        d->bus.Disconnect();
        d->bus.Connect();
    } catch (const std::exception &error) {
        return error.what();
    }
    return {};
}

void ReadOnlyLine::close()
{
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
    d->bus.Disconnect();
}

RequestOutcome ReadOnlyLine::read(BallastSnapshot &snapshot, std::stop_token stop)
{
    return ReadBallast(d->bus, snapshot, std::move(stop));
}

// A search over 247 addresses cannot wait a reading's full timeout at each, with retries: a
// present ballast answers one register quickly, and the search is repeated at the next start.
bool ReadOnlyLine::probe(int slave, std::stop_token stop)
{
    const int timeout = d->bus.ConnectionTimeout;
    const int retries = d->bus.NumberOfRetries;
    d->bus.ConnectionTimeout =
        std::min(timeout, ModbusClient::IsNetworkPort(d->config.port) ? 300 : 150);
    d->bus.NumberOfRetries = 0;
    std::vector<std::uint16_t> values;
    const RequestOutcome outcome =
        d->bus.readRegisters(slave, RegisterMap::FirstInputRegister, 1, values, std::move(stop));
    d->bus.ConnectionTimeout = timeout;
    d->bus.NumberOfRetries = retries;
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

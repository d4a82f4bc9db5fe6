// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/ModbusClient.h"

#include "link/FrameDecoder.h"
#include "link/FrameObserver.h"

#include "link/MbapLine.h"
#include "link/NetworkAddress.h"
#include "link/PreciseTimers.h"
#include "link/ReplyStream.h"
#include "link/RtuCodec.h"
#include "link/SerialLine.h"
#include "link/TcpLine.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace Project2 {

namespace {

using Clock = Transport::Clock;
using Kind = ModbusError::Kind;
using Bytes = std::vector<std::uint8_t>;

// USB serial adapters hand received bytes over in packets, with gaps of up to their latency
// timer (16 ms by default on FTDI chips). Silence that short in the middle of a reply that is
// arriving as expected is the adapter, not the end of the frame.
constexpr auto AdapterLatencyAllowance = std::chrono::milliseconds(20);
// Cleaning up after a failure never takes longer than this, however noisy the line.
constexpr auto MinSettleBound = std::chrono::milliseconds(100);

std::uint16_t toRegisterAddress(int value, const char *what)
{
    if (value < 0 || value > 0xFFFF)
        throw std::invalid_argument(std::string(what) + " " + std::to_string(value) +
                                    " is outside 0..65535");
    return static_cast<std::uint16_t>(value);
}

std::uint8_t slaveAddress(int unit)
{
    if (unit < 1 || unit > 247)
        throw std::invalid_argument("slave address " + std::to_string(unit) + " is outside 1..247");
    return static_cast<std::uint8_t>(unit);
}

} // namespace

class ModbusClient::Private
{
public:
    // Guards the line for one whole transaction and for opening and closing it.
    std::mutex transaction;
    std::atomic<bool> connected{false};
    // The port or connection failed under a request (adapter unplugged, connection dropped).
    std::atomic<bool> lost{false};
    std::atomic<std::uint64_t> strayBytes{0};
    void noteStray() { ++strayBytes; }
    // One of each kind, made once: a disconnect from another thread cancels all three without
    // knowing which is in use.
    SerialLine serial;
    TcpLine tcp;
    MbapLine mbap;
    Transport *line = &serial; // changed only under `transaction`
    // Host names are looked up outside `transaction`; a disconnect cancels the wait for one.
    HostLookup lookup;
    std::atomic<std::uint64_t> disconnects{0}; // a connect that began before one is cancelled

    // Owned by the holder of `transaction`.
    bool lineSuspect = false;         // a failure may have left bytes on their way to us
    bool heardNothing = false;        // the last timeout came without a single byte
    Clock::time_point lastActivity{}; // the last byte we sent or received

    // The frame tap: null unless somebody watches the line, and then the only cost.
    std::atomic<FrameObserver *> observer{nullptr};
    FrameObserver *tap = nullptr; // this transaction's observer
    LineFrame tappedRequest;      // decoded, so that the answer can be judged against it
    Clock::time_point requestOnWire{};
    Clock::time_point lastTapped{};

    // Sends the request and returns the checked answer's register values (none for a write).
    std::vector<std::uint16_t> transact(const Bytes &request, const Expectation &e, int timeoutMs,
                                        int retries, bool silenceIsQuiet = false);
    std::vector<int> readRegisters(std::uint8_t function, int unit, int start, int count,
                                   int timeoutMs, int retries, bool silenceIsQuiet = false);

    // Where Connect() goes: a serial port's path, or a gateway with its host's addresses.
    struct Destination
    {
        std::string port;
        std::optional<NetworkAddress> network;
        std::vector<ResolvedAddress> addresses;
    };

    void closeAll() noexcept;
    Destination lookUp(const std::string &port, Clock::time_point deadline,
                       std::chrono::milliseconds timeout);
    void open(const Destination &destination, const LineSettings &settings,
              Clock::time_point deadline, std::chrono::milliseconds timeout);

private:
    std::chrono::microseconds characterTime() const;
    std::chrono::microseconds frameGap() const;
    void settle(std::chrono::milliseconds bound);
    Clock::time_point send(const Bytes &request);
    Bytes receive(const Expectation &e, Clock::time_point firstByteDeadline);
    void tapReceived(const Bytes &received);
    void capture(LineFrame &&frame, Clock::time_point at);
};

void ModbusClient::Private::capture(LineFrame &&frame, Clock::time_point at)
{
    frame.monotonic = at;
    frame.wall = std::chrono::system_clock::now();
    if (lastTapped != Clock::time_point{})
        frame.sincePrevious =
            std::chrono::duration_cast<std::chrono::microseconds>(at - lastTapped);
    lastTapped = at;
    line->showAsOnWire(frame);
    tap->frameCaptured(frame);
}

// Hands what was heard to the tap exactly as it came, noise and echo included.
void ModbusClient::Private::tapReceived(const Bytes &received)
{
    LineFrame frame = FrameDecoder::decodeAnswer(received, tappedRequest);
    frame.responseTime =
        std::chrono::duration_cast<std::chrono::microseconds>(lastActivity - requestOnWire);
    capture(std::move(frame), lastActivity);
}

std::chrono::microseconds ModbusClient::Private::characterTime() const
{
    return line->characterTime();
}

std::chrono::microseconds ModbusClient::Private::frameGap() const
{
    return line->frameGap();
}

// Makes sure no stale byte can be read as the coming answer and that the line has been quiet
// for t3.5 before we talk. After a failure a late reply may still be arriving: wait until the
// line falls silent (or the bound passes on a line that never does) and drop everything.
void ModbusClient::Private::settle(std::chrono::milliseconds bound)
{
    Bytes staleBytes;
    const bool stale = line->discardInput(&staleBytes) > 0;
    if (stale)
        noteStray();
    Bytes *const keep = tap ? &staleBytes : nullptr;
    if (stale || lineSuspect) {
        const auto silence = std::max<Clock::duration>(frameGap(), AdapterLatencyAllowance);
        const auto giveUp = Clock::now() + std::max<Clock::duration>(bound, MinSettleBound);
        auto quietSince = Clock::now();
        for (;;) {
            const auto until = std::min(quietSince + silence, giveUp);
            if (!line->waitForInput(until))
                break;
            line->discardInput(keep);
            quietSince = Clock::now();
            if (quietSince >= giveUp)
                break;
        }
        line->discardInput(keep);
        lastActivity = std::max(lastActivity, quietSince);
        lineSuspect = false;
    }
    if (tap && !staleBytes.empty())
        capture(FrameDecoder::decodeStale(staleBytes), Clock::now());
    line->pauseUntil(lastActivity + frameGap());
}

// Returns when the request has left the wire: the answer's timeout starts there.
Clock::time_point ModbusClient::Private::send(const Bytes &request)
{
    const auto start = Clock::now();
    line->writeAll(request);
    const auto onWire = start + characterTime() * static_cast<int>(request.size());
    // Sleeping through the request's own wire time keeps a disconnect able to interrupt; the
    // drain then returns at once on a real port, and covers adapters that are slower still. On a
    // pty, requests sent without the sleep were now and then answered about 3 ms late.
    line->pauseUntil(onWire);
    line->drainOutput();
    lastActivity = std::max(Clock::now(), onWire);
    if (tap) {
        tappedRequest = FrameDecoder::decodeRequest(request);
        requestOnWire = lastActivity;
        capture(LineFrame(tappedRequest), start);
    }
    return lastActivity;
}

// Reads one answer. The timeout only bounds the wait for its first byte, so a long reply at a
// low rate can never run out of time; after that the frame ends when it is complete or when
// the line falls silent. Bytes that cannot be our answer do not cut the timeout short: a late
// reply to an earlier request is passed over while ours is still on its way.
Bytes ModbusClient::Private::receive(const Expectation &e, Clock::time_point firstByteDeadline)
{
    ReplyStream reply(e);
    Bytes chunk;
    const auto read = [&] {
        chunk.clear();
        line->readAvailable(chunk);
        reply.append(chunk);
    };
    heardNothing = false;
    while (reply.empty()) {
        if (!line->waitForInput(firstByteDeadline)) {
            heardNothing = true;
            if (tap)
                capture(FrameDecoder::noAnswer(tappedRequest), Clock::now());
            throw ModbusError(Kind::Timeout, "no answer from slave " + std::to_string(e.slave) +
                                                 " within the response timeout");
        }
        read();
    }
    for (;;) {
        lastActivity = Clock::now();
        if (auto answer = reply.answerAtEnd()) {
            if (answer->size() < reply.bytes().size())
                noteStray();
            if (tap)
                tapReceived(reply.bytes());
            return Bytes(answer->begin(), answer->end());
        }
        if (reply.full())
            break;
        auto silence = std::chrono::duration_cast<Clock::duration>(frameGap());
        if (const std::size_t missing = reply.missing()) {
            // The rest is on its way: sleep through its wire time in one wait instead of
            // waking for every byte. Only once the function byte is in, since an exception
            // answer is much shorter than the normal one.
            if (reply.bytes().size() >= 2 && missing > 1)
                line->pauseUntil(lastActivity + characterTime() * static_cast<int>(missing - 1));
            silence = std::max<Clock::duration>(silence, AdapterLatencyAllowance);
        }
        if (!line->waitForInput(Clock::now() + silence)) {
            // What came so far is not our answer: a late reply to an earlier request, another
            // slave, noise. It must not end the wait that the timeout grants our answer.
            if (reply.latestAnswer() || !line->waitForInput(firstByteDeadline))
                break;
        }
        read();
    }
    if (tap)
        tapReceived(reply.bytes());
    if (auto answer = reply.latestAnswer()) {
        if (answer->size() < reply.bytes().size())
            noteStray();
        return Bytes(answer->begin(), answer->end());
    }
    noteStray();
    if (reply.full())
        throw ModbusError(Kind::BadReply, std::to_string(reply.bytes().size()) +
                                              " bytes came without the answer of slave " +
                                              std::to_string(e.slave) +
                                              ": the line does not fall silent");
    return reply.bytes();
}

std::vector<std::uint16_t> ModbusClient::Private::transact(const Bytes &request,
                                                           const Expectation &e, int timeoutMs,
                                                           int retries, bool silenceIsQuiet)
{
    usePreciseTimersOnThisThread();
    tap = observer.load(std::memory_order_acquire);
    const auto timeout = std::chrono::milliseconds(std::max(1, timeoutMs));
    for (int attempt = 0;; ++attempt) {
        try {
            settle(timeout);
            const auto sent = send(request);
            const Bytes reply = receive(e, sent + timeout);
            if (e.function == Rtu::WriteSingleRegister) {
                Rtu::checkWriteSingleReply(reply, e.slave, e.first, e.second);
                return {};
            }
            return Rtu::parseReadReply(reply, e.slave, e.function, e.second);
        } catch (const ModbusError &error) {
            // An exception reply was a whole, valid frame; after anything else more bytes may
            // still be on their way.
            if (error.kind() != Kind::Exception && error.kind() != Kind::Cancelled &&
                !(silenceIsQuiet && error.kind() == Kind::Timeout && heardNothing))
                lineSuspect = true;
            if (error.kind() == Kind::Io)
                lost = true;
            if (error.kind() != Kind::Timeout || attempt >= retries)
                throw;
        }
    }
}

ModbusClient::ModbusClient()
    : d(std::make_unique<Private>())
{}

ModbusClient::~ModbusClient()
{
    Disconnect();
}

void ModbusClient::Connect()
{
    const auto timeout = std::chrono::milliseconds(std::max(1, ConnectTimeout.load()));
    const auto deadline = Clock::now() + timeout;
    const std::uint64_t disconnects = d->disconnects.load();
    {
        std::lock_guard lock(d->transaction);
        d->connected = false;
        d->lost = false;
        d->closeAll();
    }
    // Name servers that do not answer can hold a lookup far past the deadline: it runs outside
    // the lock that Disconnect() takes, so that a disconnect never waits for it.
    const Private::Destination destination = d->lookUp(SerialPort, deadline, timeout);
    std::lock_guard lock(d->transaction);
    if (d->disconnects.load() != disconnects)
        throw ModbusError(Kind::Cancelled, "the connect was cancelled by a disconnect");
    d->open(destination, LineSettings{Baudrate, Parity, StopBits}, deadline, timeout);
    // Whatever the line carried before we listened is of no use, and we have not heard it
    // fall silent yet.
    d->lineSuspect = true;
    d->lastActivity = Clock::now();
    d->lastTapped = {};
    if (FrameObserver *observer = d->observer.load(std::memory_order_acquire))
        observer->lineOpened();
    d->connected = true;
}

void ModbusClient::setHostResolver(HostResolver resolver)
{
    d->lookup.setResolver(std::move(resolver));
}

void ModbusClient::setFrameObserver(FrameObserver *observer)
{
    d->observer.store(observer, std::memory_order_release);
}

void ModbusClient::Disconnect()
{
    d->connected = false;
    ++d->disconnects;
    d->lookup.cancel();
    d->serial.cancel();
    d->tcp.cancel();
    d->mbap.cancel();
    std::lock_guard lock(d->transaction);
    d->closeAll();
    d->serial.clearCancel();
    d->tcp.clearCancel();
    d->mbap.clearCancel();
    d->connected = false;
    d->lost = false;
}

std::uint64_t ModbusClient::StrayBytesHeard() const
{
    return d->strayBytes.load();
}

bool ModbusClient::LineLost() const
{
    return d->lost.load();
}

bool ModbusClient::IsNetworkPort(const std::string &port)
{
    return looksLikeNetworkAddress(port);
}

void ModbusClient::Private::closeAll() noexcept
{
    serial.close();
    tcp.close();
    mbap.close();
    line = &serial;
}

ModbusClient::Private::Destination ModbusClient::Private::lookUp(const std::string &port,
                                                                 Clock::time_point deadline,
                                                                 std::chrono::milliseconds timeout)
{
    Destination destination{port, std::nullopt, {}};
    if (!looksLikeNetworkAddress(port))
        return destination;
    const ParsedNetworkAddress parsed = parseNetworkAddress(port);
    if (!parsed.address)
        throw ModbusError(Kind::Open, port + ": " + parsed.error, 0, EINVAL);
    destination.network = parsed.address;
    destination.addresses = lookUpHost(lookup, *parsed.address, deadline, timeout);
    return destination;
}

void ModbusClient::Private::open(const Destination &destination, const LineSettings &settings,
                                 Clock::time_point deadline, std::chrono::milliseconds timeout)
{
    if (!destination.network) {
        serial.open(destination.port, settings);
        line = &serial;
        return;
    }
    TcpLine &chosen = destination.network->framing == NetworkAddress::Framing::Mbap
                          ? static_cast<TcpLine &>(mbap)
                          : tcp;
    chosen.open(*destination.network, destination.addresses, deadline, timeout);
    line = &chosen;
}

bool ModbusClient::Connected() const
{
    return d->connected.load();
}

std::vector<int> ModbusClient::Private::readRegisters(std::uint8_t function, int unit, int start,
                                                      int count, int timeoutMs, int retries,
                                                      bool silenceIsQuiet)
{
    if (count < 1 || count > Rtu::MaxReadCount)
        throw std::invalid_argument("register count " + std::to_string(count) +
                                    " is outside 1..125");
    const Expectation e{slaveAddress(unit), function, toRegisterAddress(start, "start address"),
                        static_cast<std::uint16_t>(count)};
    toRegisterAddress(start + count - 1, "last register address");
    const auto values = transact(Rtu::buildReadRequest(e.slave, function, e.first, e.second), e,
                                 timeoutMs, retries, silenceIsQuiet);
    return std::vector<int>(values.begin(), values.end());
}

std::vector<int> ModbusClient::ReadInputRegisters(int start, int count)
{
    return ReadInputRegistersAt(UnitIdentifier, start, count);
}

std::vector<int> ModbusClient::ReadHoldingRegisters(int start, int count)
{
    return ReadHoldingRegistersAt(UnitIdentifier, start, count);
}

void ModbusClient::WriteSingleRegister(int address, int value)
{
    WriteSingleRegisterAt(UnitIdentifier, address, value);
}

std::vector<int> ModbusClient::ReadInputRegistersAt(int slave, int start, int count)
{
    std::lock_guard lock(d->transaction);
    if (!d->connected)
        throw ModbusError(Kind::NotConnected, "the port is not open");
    return d->readRegisters(Rtu::ReadInputRegisters, slave, start, count, ConnectionTimeout,
                            NumberOfRetries);
}

std::vector<int> ModbusClient::ReadHoldingRegistersAt(int slave, int start, int count)
{
    std::lock_guard lock(d->transaction);
    if (!d->connected)
        throw ModbusError(Kind::NotConnected, "the port is not open");
    return d->readRegisters(Rtu::ReadHoldingRegisters, slave, start, count, ConnectionTimeout,
                            NumberOfRetries);
}

std::vector<int> ModbusClient::ReadRegistersAt(std::uint8_t function, int slave, int start,
                                               int count, const RequestBounds &bounds)
{
    if (function != Rtu::ReadInputRegisters && function != Rtu::ReadHoldingRegisters)
        throw std::invalid_argument("function " + std::to_string(function) + " is not a read");
    std::lock_guard lock(d->transaction);
    if (!d->connected)
        throw ModbusError(Kind::NotConnected, "the port is not open");
    return d->readRegisters(function, slave, start, count, bounds.timeoutMs, bounds.retries,
                            bounds.silenceIsQuiet);
}

void ModbusClient::WriteSingleRegisterAt(int slave, int address, int value)
{
    if (value < -0x8000 || value > 0xFFFF)
        throw std::invalid_argument("register value " + std::to_string(value) +
                                    " does not fit 16 bits");
    std::lock_guard lock(d->transaction);
    if (!d->connected)
        throw ModbusError(Kind::NotConnected, "the port is not open");
    // Negative values go out as their 16-bit two's complement, as a signed register holds them.
    const Expectation e{slaveAddress(slave), Rtu::WriteSingleRegister,
                        toRegisterAddress(address, "register address"),
                        static_cast<std::uint16_t>(value & 0xFFFF)};
    d->transact(Rtu::buildWriteSingleRequest(e.slave, e.first, e.second), e, ConnectionTimeout,
                NumberOfRetries);
}

std::vector<int> ModbusClient::ConvertIntToRegisters(int value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<int>(bits & 0xFFFF), static_cast<int>(bits >> 16)};
}

} // namespace Project2

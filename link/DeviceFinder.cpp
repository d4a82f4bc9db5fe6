// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/DeviceFinder.h"

#include "link/BallastReader.h"
#include "link/LinkTiming.h"
#include "link/ModbusClient.h"
#include "link/RtuCodec.h"

#include <algorithm>
#include <mutex>

namespace Project2 {

namespace {

using Clock = std::chrono::steady_clock;
using Outcome = LineFrame::Outcome;

// Keeps what one probe heard and passes every frame on to the line view.
class ProbeListener final : public FrameObserver
{
public:
    explicit ProbeListener(FrameObserver *forward)
        : mForward(forward)
    {}

    void frameCaptured(const LineFrame &frame) override
    {
        // Sent frames are left out, so the probe is judged only by what came back. The forwarding
        // below still passes on both directions.
        if (frame.direction != LineFrame::Direction::Sent)
            mHeard.push_back(frame);
        if (mForward)
            mForward->frameCaptured(frame);
    }
    void lineOpened() override
    {
        if (mForward)
            mForward->lineOpened();
    }

    void startProbe() { mHeard.clear(); }
    const std::vector<LineFrame> &heard() const { return mHeard; }

private:
    FrameObserver *mForward;
    std::vector<LineFrame> mHeard;
};

// A whole frame with a good CRC from a slave that answered a probe (ours or an earlier one's).
bool isProbeAnswer(const LineFrame &f)
{
    // BadReply and Late count because a good CRC already proves that a slave spoke at these
    // settings, even if it was not the one asked. 1 to 247 are the Modbus slave addresses; 0 is
    // broadcast.
    return f.crc == LineFrame::Crc::Good && f.function == Rtu::ReadInputRegisters &&
           (f.outcome == Outcome::Answer || f.outcome == Outcome::Exception ||
            f.outcome == Outcome::BadReply || f.outcome == Outcome::Late) &&
           f.slave >= 1 && f.slave <= 247;
}

// A frame with a good CRC that is no probe answer, for instance one with another function code,
// also ends up here.
bool isGarbage(const LineFrame &f)
{
    if (f.outcome == Outcome::NoAnswer || isProbeAnswer(f))
        return false;
    return !f.bytes.empty();
}

// An answer may have been sent to an earlier probe, at the settings tried before (a late answer
// can even look like the answer to this probe): it counts once the slave answers again at these
// settings, given the whole wait the connection panel would give it.
bool confirms(ModbusClient &client, const LineSettings &line, std::uint8_t address)
{
    // These three settings stay changed on the shared client, so run() sets them again before each
    // probe.
    client.UnitIdentifier = address;
    client.ConnectionTimeout = ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(line.baud));
    client.NumberOfRetries = 0;
    try {
        client.ReadInputRegisters(DeviceFinder::ProbeRegister, DeviceFinder::ProbeCount);
        return true;
    } catch (const ModbusError &e) {
        // An exception reply still comes from a slave that understood the request; any other error
        // leaves the address unconfirmed.
        return e.kind() == ModbusError::Kind::Exception;
    }
}

// The one identity read, with the connection panel's wait and one retry at these settings;
// empty when the ballast did not give it.
std::string readTypeName(Bus &bus, const LineSettings &line, std::uint8_t address)
{
    BallastReader ballast(bus, address);
    ModbusClient::RequestBounds bounds;
    bounds.timeoutMs = ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(line.baud));
    bounds.retries = 1;
    ballast.setReadBounds(bounds);
    std::string name;
    ballast.readDeviceName(name);
    return name;
}

// Measures how long a probe that hears nothing really takes against the planner's reckoning,
// and scales the reckoning of what is left by it.
class Pace
{
public:
    void silentProbe(const LineSettings &line, Clock::duration spent)
    {
        mReckoned += ProbePlanner::silentProbeCost(line);
        mSpent += std::chrono::duration_cast<std::chrono::microseconds>(spent);
        ++mProbes;
    }

    std::chrono::milliseconds scaled(std::chrono::milliseconds reckoned) const
    {
        if (mProbes < MinProbes || mReckoned.count() <= 0)
            return reckoned;
        const double ratio =
            std::clamp(static_cast<double>(mSpent.count()) / static_cast<double>(mReckoned.count()),
                       MinRatio, MaxRatio);
        return std::chrono::milliseconds(
            static_cast<std::int64_t>(static_cast<double>(reckoned.count()) * ratio + 0.5));
    }

private:
    static constexpr int MinProbes = 3;
    static constexpr double MinRatio = 0.5;
    static constexpr double MaxRatio = 20.0;
    std::chrono::microseconds mReckoned{0};
    std::chrono::microseconds mSpent{0};
    int mProbes = 0;
};

} // namespace

FinderReport::Advice FinderReport::advice() const
{
    // The order matters: one device found outweighs garbage heard at other settings, and garbage
    // outweighs an echo.
    if (!devices.empty())
        return Advice::None;
    if (!garbageAt.empty())
        return Advice::WrongSettings;
    if (echo)
        return Advice::EchoOnly;
    return Advice::CheckWiring;
}

DeviceFinder::DeviceFinder(std::string port, ProbePlanner::Options options, FrameObserver *forward)
    : mPort(std::move(port))
    , mOptions(options)
    , mForward(forward)
{}

FinderReport DeviceFinder::run(std::stop_token stop, const ProgressHandler &progress,
                               const FoundHandler &foundHandler)
{
    const auto started = Clock::now();
    FinderReport report;
    if (ModbusClient::IsNetworkPort(mPort)) {
        report.networkAddress = true;
        return report;
    }
    ProbePlanner planner(mOptions);
    ProbeListener listener(mForward);
    // A bus so that the type name is read as every ballast's is; nobody else talks on this port.
    Bus client;
    client.SerialPort = mPort;
    client.setFrameObserver(&listener);
    // A stop closes the port under the probe in flight, which then fails at once.
    std::stop_callback cancel(stop, [&client] { client.Disconnect(); });
    std::optional<LineSettings> open;
    Pace pace;

    auto note = [&](const FoundDevice &device) {
        const auto same = [&](const FoundDevice &d) {
            return d.address == device.address && sameLine(d.line, device.line);
        };
        if (std::any_of(report.devices.begin(), report.devices.end(), same))
            return;
        report.devices.push_back(device);
        planner.found(device.line);
        if (foundHandler)
            foundHandler(report.devices.back());
    };

    while (auto probe = planner.next()) {
        if (stop.stop_requested())
            break;
        if (progress) {
            FinderProgress p;
            p.probe = *probe;
            p.done = planner.done() - 1;
            p.total = planner.done() + planner.remaining();
            p.elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
            p.timeLeft =
                pace.scaled(planner.timeLeft() + std::chrono::ceil<std::chrono::milliseconds>(
                                                     ProbePlanner::silentProbeCost(probe->line)));
            progress(p);
        }
        const auto probeStarted = Clock::now();
        try {
            if (!open || !sameLine(*open, probe->line)) {
                client.Disconnect();
                open.reset();
                client.Baudrate = probe->line.baud;
                client.Parity = probe->line.parity;
                client.StopBits = probe->line.stopBits;
                client.Connect();
                open = probe->line;
            }
        } catch (const ModbusError &e) {
            report.portError = e.what();
            break;
        }
        client.UnitIdentifier = probe->address;
        client.ConnectionTimeout = static_cast<int>(probe->timeout.count());
        client.NumberOfRetries = 0;
        listener.startProbe();
        ++report.probes;
        bool cancelled = false;
        try {
            client.ReadInputRegisters(ProbeRegister, ProbeCount);
        } catch (const ModbusError &e) {
            cancelled = e.kind() == ModbusError::Kind::Cancelled ||
                        e.kind() == ModbusError::Kind::NotConnected;
            if (e.kind() == ModbusError::Kind::Io) {
                report.portError = e.what();
                break;
            }
        }
        if (cancelled || stop.stop_requested())
            break;
        if (std::all_of(listener.heard().begin(), listener.heard().end(),
                        [](const LineFrame &f) { return f.outcome == Outcome::NoAnswer; }))
            pace.silentProbe(probe->line, Clock::now() - probeStarted);

        bool garbage = false;
        std::vector<FoundDevice> answered;
        for (const LineFrame &f : listener.heard()) {
            report.echo = report.echo || f.echo;
            if (isProbeAnswer(f)) {
                FoundDevice d;
                d.line = probe->line;
                d.address = f.slave;
                d.exceptionAnswer = f.outcome == Outcome::Exception || (f.exceptionCode != 0);
                d.lateAnswer = f.slave != probe->address || f.outcome == Outcome::Late;
                answered.push_back(d);
            } else if (isGarbage(f)) {
                garbage = true;
            }
        }
        if (garbage && answered.empty()) {
            if (std::none_of(report.garbageAt.begin(), report.garbageAt.end(),
                             [&](const LineSettings &s) { return sameLine(s, probe->line); }))
                report.garbageAt.push_back(probe->line);
            planner.heardGarbage(probe->line);
        }
        for (FoundDevice &d : answered) {
            if (!confirms(client, probe->line, d.address))
                continue;
            if (stop.stop_requested())
                break;
            d.typeName = readTypeName(client, probe->line, d.address);
            note(d);
        }
    }
    client.setFrameObserver(nullptr);
    client.Disconnect();
    report.cancelled = stop.stop_requested();
    report.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    return report;
}

} // namespace Project2

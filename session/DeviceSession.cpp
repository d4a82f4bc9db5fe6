// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/DeviceSession.h"

#include "link/ExchangePass.h"
#include "link/LinkSaveSequence.h"
#include "link/LinkTiming.h"
#include "model/RegisterMap.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Project2 {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

DeviceSession::DeviceSession(std::string tool, PortWatcher *ports, SessionTiming timing,
                             Record::LinkRecorder::StatusWords words)
    : mTiming(timing)
    , mPorts(ports)
    , mLinkRecorder(
          recorder, std::move(tool), std::move(words),
          [this](const std::string &port, int address) { return ballastName(port, address); })
    , mExchange(std::make_unique<ExchangeLoop>(VexoModbus, timing.passPause))
{
    VexoModbus.setFrameObserver(&lineLog);
    VexoModbus.SetPassObserver(&mLinkRecorder);
}

DeviceSession::~DeviceSession()
{
    shutDown();
}

void DeviceSession::setBallastNames(const std::string &port,
                                    const std::map<int, std::string> &names)
{
    const std::lock_guard lock(mNamesLock);
    std::erase_if(mNames, [&](const auto &entry) { return entry.first.first == port; });
    for (const auto &[address, name] : names)
        if (!name.empty())
            mNames[{port, address}] = name;
}

std::string DeviceSession::ballastName(const std::string &port, int address) const
{
    const std::lock_guard lock(mNamesLock);
    const auto found = mNames.find({port, address});
    return found == mNames.end() ? std::string() : found->second;
}

void DeviceSession::start()
{
    if (!mShutDown)
        mExchange->start();
}

// The exchange thread ends before the port is closed under it; the recorder is let go only
// after the last pass, and the autosave writes what is left.
void DeviceSession::shutDown()
{
    if (mShutDown)
        return;
    mShutDown = true;
    mSaveStop.request_stop();
    stopWaitingForPort();
    abandonConnect(); // a gateway being reached does not hold up the end
    mExchange->stop();
    if (VexoModbus.Connected())
        VexoModbus.Disconnect();
    VexoModbus.SetPassObserver(nullptr);
    if (mAutosave)
        mAutosave->finish();
}

bool DeviceSession::exchangeRunning() const
{
    return mExchange->isRunning();
}

std::uint64_t DeviceSession::completedPasses() const
{
    return mExchange->completedPasses();
}

void DeviceSession::post(std::function<void()> job)
{
    mExchange->post(std::move(job));
}

// --- connecting -------------------------------------------------------------------------------

void DeviceSession::applyEndpoint(const LineEndpoint &endpoint)
{
    mEndpoint = endpoint;
    applyToLink(endpoint);
}

void DeviceSession::applyToLink(const LineEndpoint &endpoint)
{
    LineOpener(VexoModbus).set(endpoint);
}

// The link opened in place; a failure leaves it closed.
ConnectOutcome DeviceSession::openLink()
{
    ConnectOutcome outcome;
    const LineOpenResult opened = LineOpener(VexoModbus).open();
    outcome.connected = opened.opened();
    outcome.failure = opened.failure;
    outcome.message = opened.detail;
    return outcome;
}

ConnectOutcome DeviceSession::connectNow(const LineEndpoint &endpoint, bool byUser)
{
    ConnectOutcome outcome;
    {
        const BusLock busLock = BusLock::tryFor(VexoModbus, mTiming.connectLockWait);
        applyEndpoint(endpoint);
        VexoModbus.RXPackets = 0;
        VexoModbus.TXPackets = 0;
        outcome = openLink();
        if (outcome.connected) {
            VexoModbus.bConnectStatus = true;
            VexoModbus.bErrorStatus = false;
        }
    }
    if (outcome.connected)
        ++mGeneration;
    connectFinished(outcome, byUser);
    return outcome;
}

// The exchange thread opens the link between two of its passes (with the link closed it has
// nothing else to do). The connect's own bound (ConnectTimeout) ends it, or abandonConnect().
void DeviceSession::startConnect(const LineEndpoint &endpoint, bool byUser)
{
    applyEndpoint(endpoint);
    VexoModbus.RXPackets = 0;
    VexoModbus.TXPackets = 0;
    const std::uint64_t ticket = ++mConnectTicket;
    auto task = std::make_shared<std::packaged_task<ConnectOutcome()>>([this, ticket] {
        ConnectOutcome outcome;
        const BusLock busLock(VexoModbus);
        if (ticket != mConnectTicket.load()) {
            outcome.abandoned = true;
            return outcome;
        }
        outcome = openLink();
        // Given up while it was connecting: what got through is closed again.
        if (ticket != mConnectTicket.load()) {
            outcome.connected = false;
            outcome.abandoned = true;
        }
        if (outcome.connected) {
            VexoModbus.bConnectStatus = true;
            VexoModbus.bErrorStatus = false;
        } else {
            VexoModbus.Disconnect();
        }
        return outcome;
    });
    mPendingConnect = PendingConnect{task->get_future(), byUser};
    updateState();
    mExchange->post([task] { (*task)(); });
}

void DeviceSession::pollConnect()
{
    if (!mPendingConnect ||
        mPendingConnect->outcome.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    const bool byUser = mPendingConnect->byUser;
    ConnectOutcome outcome;
    try {
        outcome = mPendingConnect->outcome.get();
    } catch (const std::future_error &) {
        outcome.abandoned = true; // the exchange thread stopped before it ran
    }
    mPendingConnect.reset();
    if (outcome.abandoned) {
        updateState();
        return;
    }
    if (outcome.connected)
        ++mGeneration;
    connectFinished(outcome, byUser);
}

void DeviceSession::connectFinished(const ConnectOutcome &outcome, bool byUser)
{
    if (outcome.connected) {
        if (!byUser && mLostPort) {
            stopWaitingForPort();
            ++mReconnects;
        }
        rememberConnectedPort();
    } else if (!byUser && mLostPort) {
        reconnectFailed();
    }
    updateState();
    notify([&](SessionObserver &o) { o.connectFinished(outcome, byUser); });
}

void DeviceSession::abandonConnect()
{
    if (!mPendingConnect)
        return;
    ++mConnectTicket;
    mPendingConnect.reset();
    // Ends a connect in progress at once; one that got through is closed by its own job.
    VexoModbus.Disconnect();
    updateState();
}

void DeviceSession::disconnect()
{
    stopWaitingForPort(); // the user's disconnect is never undone
    abandonConnect();
    {
        const BusLock busLock = BusLock::tryFor(VexoModbus, mTiming.connectLockWait);
        VexoModbus.Disconnect();
        VexoModbus.bConnectStatus = false;
        VexoModbus.bErrorStatus = false;
    }
    dropWrites(DropReason::Disconnected);
    updateState();
}

void DeviceSession::setSlave(int address)
{
    const bool changed = VexoModbus.UnitIdentifier.exchange(address) != address;
    mEndpoint.address = address;
    if (!changed)
        return;
    // Whoever answers at the new address is read before anything is written to it.
    VexoModbus.bDeviceNameIsRead = false;
    VexoModbus.bDeviceSoftVersionIsRead = false;
    VexoModbus.ForgetIdentity();
    ++mGeneration;
    if (VexoModbus.Connected())
        dropWrites(DropReason::AddressChanged);
}

// Read while the adapter is certainly there: after it is gone, nothing tells its number.
void DeviceSession::rememberConnectedPort()
{
    const std::string &port = VexoModbus.SerialPort;
    mConnectedUsbSerialNumber =
        mPorts && !ModbusClient::IsNetworkPort(port) && PortNameMayChange(port)
            ? mPorts->usbSerialNumberOf(port)
            : std::string();
}

// --- the owner's clock ------------------------------------------------------------------------

void DeviceSession::poll()
{
    if (mShutDown)
        return;
    pollConnect();
    pollSave();
    reportDeviceChange();
    if (!mSaving)
        watchLink();
    if (!mAutosaveFailureReported && autosaveFailure()) {
        mAutosaveFailureReported = true;
        if (mAutosaveOn) {
            mAutosaveOn = false;
            notify([](SessionObserver &o) { o.autosaveFailed(); });
        }
    }
    updateState();
}

void DeviceSession::watchLink()
{
    if (!mLostPort) {
        if (VexoModbus.Connected() && VexoModbus.LineLost() && !connectInFlight())
            lineLost();
        return;
    }
    if (!connectInFlight() && Clock::now() >= mNextReconnect)
        tryLostPort();
}

// A port that went away may come back with another ballast behind it: what was waiting to be
// written is let go now, not sent to whoever answers after the reconnection.
void DeviceSession::lineLost()
{
    LostPort lost;
    lost.port = VexoModbus.SerialPort;
    lost.network = ModbusClient::IsNetworkPort(lost.port);
    lost.usbSerialNumber = mConnectedUsbSerialNumber;
    {
        const BusLock busLock = BusLock::tryFor(VexoModbus, mTiming.connectLockWait);
        VexoModbus.Disconnect();
        VexoModbus.bConnectStatus = false;
        VexoModbus.bErrorStatus = false;
    }
    const std::size_t dropped = dropPendingWrites();
    mLostPort = lost;
    mFailedReconnects = 0;
    mNextReconnect = Clock::now();
    mNextPortListScan = Clock::now();
    updateState();
    notify([&](SessionObserver &o) { o.linkLost(lost, dropped); });
}

void DeviceSession::tryLostPort()
{
    if (mLostPort->network) {
        // Nothing tells a gateway's return but a connect that gets through.
        LineEndpoint endpoint = mEndpoint;
        endpoint.port = mLostPort->port;
        startConnect(endpoint, false);
        return;
    }
    const bool scanList = Clock::now() >= mNextPortListScan;
    if (scanList)
        mNextPortListScan = Clock::now() + mTiming.portListScan;
    const std::string where =
        mPorts ? mPorts->findReturnedPort(*mLostPort, scanList)
               : (std::filesystem::exists(mLostPort->port) ? mLostPort->port : std::string());
    if (where.empty())
        return; // not back yet
    LineEndpoint endpoint = mEndpoint;
    if (where != mEndpoint.port) {
        endpoint.port = where; // the same adapter under another name
        notify([&](SessionObserver &o) { o.portMoved(where); });
    }
    // The port is there again, but a driver may still be setting it up: a failure only waits
    // longer.
    connectNow(endpoint, false);
}

void DeviceSession::reconnectFailed()
{
    ++mFailedReconnects;
    mNextReconnect = Clock::now() + ReconnectBackoff(mFailedReconnects, mLostPort->network);
}

void DeviceSession::stopWaitingForPort()
{
    mLostPort.reset();
    mFailedReconnects = 0;
    updateState();
}

// --- saving -----------------------------------------------------------------------------------

void DeviceSession::beginSave()
{
    mSaving = true;
    updateState();
}

void DeviceSession::endSave()
{
    mSaving = false;
    updateState();
}

bool DeviceSession::reopen(const LineEndpoint &endpoint)
{
    mEndpoint = endpoint;
    const bool reopened = reopenLink(endpoint);
    if (reopened)
        rememberConnectedPort();
    return reopened;
}

// Touches the link only: the save sequence calls it on the exchange thread, and the owner takes
// the endpoint over when it hears of the save's end.
bool DeviceSession::reopenLink(const LineEndpoint &endpoint)
{
    LineOpener opener(VexoModbus);
    opener.set(endpoint);
    // Opened, closed and opened again: the first opening programs the adapter for the new line,
    // the second starts on a line that has already settled.
    bool reopened = opener.open().opened();
    if (reopened) {
        VexoModbus.Disconnect();
        reopened = opener.open().opened();
    }
    // A connect starts with a clean slate, as the connect button's does.
    VexoModbus.bConnectStatus = reopened;
    VexoModbus.bErrorStatus = false;
    return reopened;
}

void DeviceSession::startSave(bool followLine)
{
    if (mSaving || mShutDown || !mExchange->isRunning())
        return;
    beginSave();
    mSaveEndpoint = mEndpoint;
    mSaveStage = -1;
    mSaveStageReported = -1;
    // The line the save follows keeps the port; its response timeout is the new rate's.
    const LineEndpoint from = mEndpoint;
    auto reopen = [this, from](const Endpoint &line) {
        LineEndpoint next = from;
        static_cast<Endpoint &>(next) = line;
        next.port = from.port;
        if (!next.network())
            next.responseTimeoutMs =
                ResponseTimeoutForBaudrate(static_cast<std::uint32_t>(next.baud));
        return reopenLink(next);
    };
    SaveTiming timing;
    timing.switchOver = mTiming.switchOver;
    auto task = std::make_shared<std::packaged_task<SaveOutcome()>>(
        [this, followLine, from, reopen = std::move(reopen), timing, stop = mSaveStop.get_token()] {
            SaveSequence sequence = LinkSaveSequence(VexoModbus, from, reopen, timing);
            sequence.onStage([this](SaveStage stage) { mSaveStage = static_cast<int>(stage); });
            return sequence.run(followLine ? NewLine::Follow : NewLine::Stay, stop);
        });
    mPendingSave = task->get_future();
    mExchange->post([task] { (*task)(); });
}

void DeviceSession::pollSave()
{
    if (!mPendingSave)
        return;
    if (const int stage = mSaveStage.load(); stage != mSaveStageReported) {
        mSaveStageReported = stage;
        notify([&](SessionObserver &o) { o.saveStageChanged(static_cast<SaveStage>(stage)); });
    }
    if (mPendingSave->wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    SaveOutcome outcome;
    try {
        outcome = mPendingSave->get();
    } catch (const std::future_error &) {
        outcome.end = SaveOutcome::End::NotSent; // the exchange thread stopped before it ran
    }
    mPendingSave.reset();
    saveFinished(std::move(outcome));
}

void DeviceSession::saveFinished(SaveOutcome outcome)
{
    if (outcome.followed) {
        LineEndpoint next = mSaveEndpoint;
        static_cast<Endpoint &>(next) = outcome.ballastLine;
        next.port = mSaveEndpoint.port;
        next.responseTimeoutMs = VexoModbus.ConnectionTimeout;
        mEndpoint = next;
        rememberConnectedPort();
    }
    endSave();
    // The connection the save owned is gone: what waited for that ballast is not sent to
    // whoever the next connect finds.
    if (outcome.end == SaveOutcome::End::NotReopened)
        dropWrites(DropReason::LinkLost);
    notify([&](SessionObserver &o) { o.saveFinished(outcome); });
}

// --- pending writes ---------------------------------------------------------------------------

std::size_t DeviceSession::dropPendingWrites()
{
    return ExchangeSteps::DropPendingWrites();
}

void DeviceSession::dropWrites(DropReason reason)
{
    if (const std::size_t dropped = dropPendingWrites())
        notify([&](SessionObserver &o) { o.pendingWritesDropped(dropped, reason); });
}

// The exchange thread lets go of the writes itself when another ballast answers where the last
// one did (it must not send them in between); here the owner hears of it.
void DeviceSession::reportDeviceChange()
{
    if (const std::size_t dropped = VexoModbus.TakeWritesDroppedForAnotherDevice())
        notify([&](SessionObserver &o) { o.pendingWritesDropped(dropped, DropReason::LinkLost); });
}

// --- the autosave -----------------------------------------------------------------------------

void DeviceSession::startAutosave(const std::filesystem::path &directory,
                                  std::chrono::milliseconds period)
{
    mAutosave = std::make_unique<Record::AutosaveWorker>(
        recorder, directory, period, [this](const Record::AutosaveWriter::Failure &failure) {
            const std::lock_guard lock(mAutosaveFailureLock);
            if (!mAutosaveFailure)
                mAutosaveFailure = failure;
        });
}

// A fresh file from the next sample on, under the current session's header; or the file closed.
// The worker does either at its next turn: nothing here waits for the disk.
void DeviceSession::setAutosaveOn(bool on)
{
    if (on == mAutosaveOn)
        return;
    mAutosaveOn = on;
    if (!mAutosave)
        return;
    if (on)
        mAutosave->resume();
    else
        mAutosave->pause();
}

std::optional<Record::AutosaveWriter::Failure> DeviceSession::autosaveFailure() const
{
    const std::lock_guard lock(mAutosaveFailureLock);
    return mAutosaveFailure;
}

// --- state and observers ----------------------------------------------------------------------

SessionState DeviceSession::state() const
{
    return mState;
}

void DeviceSession::updateState()
{
    SessionState now = SessionState::Closed;
    if (mSaving)
        now = SessionState::Saving;
    else if (mPendingConnect)
        now = SessionState::Connecting;
    else if (mLostPort)
        now = SessionState::WaitingForPort;
    else if (VexoModbus.Connected())
        now = VexoModbus.bErrorStatus ? SessionState::LineError : SessionState::Live;
    if (now == mState)
        return;
    const SessionState before = std::exchange(mState, now);
    notify([&](SessionObserver &o) { o.sessionStateChanged(before, now); });
}

void DeviceSession::addObserver(SessionObserver *observer)
{
    if (std::find(mObservers.begin(), mObservers.end(), observer) == mObservers.end())
        mObservers.push_back(observer);
}

void DeviceSession::removeObserver(SessionObserver *observer)
{
    std::erase(mObservers, observer);
}

// A copy: an observer may add or remove observers while it is told.
template <typename Call> void DeviceSession::notify(Call &&call)
{
    const std::vector<SessionObserver *> observers = mObservers;
    for (SessionObserver *observer : observers)
        if (std::find(mObservers.begin(), mObservers.end(), observer) != mObservers.end())
            call(*observer);
}

const char *sessionStateName(SessionState state)
{
    switch (state) {
    case SessionState::Closed:
        return "closed";
    case SessionState::Connecting:
        return "connecting";
    case SessionState::Live:
        return "live";
    case SessionState::LineError:
        return "line error";
    case SessionState::WaitingForPort:
        return "waiting for the port";
    case SessionState::Saving:
        return "saving";
    }
    return "?";
}

} // namespace Project2

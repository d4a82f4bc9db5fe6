// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/ExchangeLoop.h"
#include "link/FrameLog.h"
#include "link/LineOpener.h"
#include "link/SaveSequence.h"
#include "link/VexoModbusClass.h"
#include "model/LineCodes.h"
#include "record/AutosaveWorker.h"
#include "record/LinkRecorder.h"
#include "record/Recorder.h"
#include "session/PortWatcher.h"
#include "session/SessionObserver.h"
#include "session/SessionState.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Project2 {

struct ConnectOutcome
{
    bool connected = false;
    bool abandoned = false; // a press, a disconnect or the end of the session came first
    LineOpenFailure failure = LineOpenFailure::None;
    std::string message; // the link's own account of a failure
};

// The pace of a session; the defaults are the window's.
struct SessionTiming
{
    std::chrono::milliseconds passPause = ExchangeLoop::DefaultPause;
    // A request in flight keeps the line for at most about a second; after that a connect or
    // disconnect goes on without the lock, and the client cancels that request cleanly.
    std::chrono::milliseconds connectLockWait{1000};
    // The system's port list goes through udev (5-6 ms): read at most this often while
    // waiting for a renumbered adapter.
    std::chrono::milliseconds portListScan{1000};
    // The ballast's switch-over after a save that changed its line settings (SaveTiming).
    std::chrono::milliseconds switchOver{2000};
};

// One ballast, from connect to disconnect and beyond: the device link, the exchange thread that
// alone talks on the line, the recorder and its autosave, the frame log, and what happens when
// the line goes away and comes back. The form shows a session; the tool windows and the
// command-line tool use one; none of them holds any of this itself.
//
// Threads. The owner (the window's thread, or a command's) calls everything here; the exchange
// thread runs the passes and the jobs posted to it. Observers hear of changes on the owner's
// thread, from connect(), disconnect() and poll(), which the owner calls every few tens of
// milliseconds.
//
// Pending writes belong to the ballast they were made for. A disconnect, a lost port, another
// slave address or another ballast answering where the last one did drops them, and observers
// are told how many; only the save sequence's own reconnection (beginSave() .. endSave()) carries
// them across, because the ballast it reconnects to is the one it just told to move.
class DeviceSession
{
public:
    // `tool`: the program's name and version for the recordings' header. `ports` (may be null:
    // then only a port's own path is watched for) must outlive the session. `words` put a status
    // into the recordings' events in the owner's words (none: by its code).
    explicit DeviceSession(std::string tool, PortWatcher *ports = nullptr,
                           SessionTiming timing = {}, Record::LinkRecorder::StatusWords words = {});
    ~DeviceSession();
    DeviceSession(const DeviceSession &) = delete;
    DeviceSession &operator=(const DeviceSession &) = delete;

    // Declared in the order of their lives: the frame log and the recorder outlive the link and
    // the exchange thread, which write to them until they are gone.
    FrameLog lineLog{FrameLog::DefaultCapacity, false};
    Record::Recorder recorder;
    VexoModbusClass VexoModbus;

    // The exchange thread starts here, once the owner has everything in place; shutDown() ends
    // it (never in the middle of a request) and closes the port. Both belong to the owner.
    void start();
    void shutDown();
    bool exchangeRunning() const;
    std::uint64_t completedPasses() const;
    // Runs `job` on the exchange thread between two passes (see ExchangeLoop::post).
    void post(std::function<void()> job);

    // --- connecting ---------------------------------------------------------------------------
    // Opens a serial port here and now (it opens at once), waiting at most connectLockWait for a
    // request in flight. The outcome goes to the observers too.
    ConnectOutcome connectNow(const LineEndpoint &endpoint, bool byUser = true);
    // Opens the endpoint on the exchange thread, so the owner never waits for a gateway that does
    // not answer; poll() hands the outcome to the observers.
    void startConnect(const LineEndpoint &endpoint, bool byUser);
    bool connectInFlight() const { return mPendingConnect.has_value(); }
    bool connectInFlightByUser() const { return mPendingConnect && mPendingConnect->byUser; }
    // Gives up a connect in flight: it ends at once (or closes again if it got through).
    void abandonConnect();
    // The user's disconnect: never undone by the reconnection; pending writes are dropped.
    void disconnect();
    // Applies at once, also while connected; writes pending for the old address are dropped and
    // the ballast at the new one is identified before anything is written to it.
    void setSlave(int address);
    // What the session last connected with (the slave address as set since).
    const LineEndpoint &endpoint() const { return mEndpoint; }
    // Counts the changes of the ballast talked to: connects other than the save sequence's own
    // reconnection, and another slave address. What a window read from the ballast belongs to
    // the generation it was read in.
    std::uint64_t connectionGeneration() const { return mGeneration.load(); }

    // --- the owner's clock --------------------------------------------------------------------
    // Picks up a finished connect, notices a port that went away, looks for a lost port's
    // return and reports dropped writes and a failed autosave. Cheap: a stat() at most, the port
    // list at most once per portListScan.
    void poll();
    bool waitingForPort() const { return mLostPort.has_value(); }
    const std::optional<LostPort> &lostPort() const { return mLostPort; }
    void stopWaitingForPort();
    std::uint64_t automaticReconnects() const { return mReconnects; }

    // --- saving -------------------------------------------------------------------------------
    // Runs the save sequence (link/SaveSequence) on the exchange thread; the owner's thread
    // never waits for it. `followLine`: the connection may follow the ballast's new line
    // settings. Observers hear of its stages and its end from poll(); until then the session is
    // Saving. Does nothing while a save runs or the exchange thread does not.
    void startSave(bool followLine);
    // The save sequence owns the line between these: no connect, no reconnection, no refresh.
    void beginSave();
    void endSave();
    bool saving() const { return mSaving; }
    // Reopens the link with other line settings (the save sequence following the ballast's new
    // ones, the panel's factory settings), on the calling thread with the bus lock held by the
    // caller and the link closed. Pending writes stay: it is the same ballast, as far as anyone
    // knows, and the exchange identifies it before it writes. False with the link closed when the
    // port would not open again.
    bool reopen(const LineEndpoint &endpoint);

    // --- the autosave -------------------------------------------------------------------------
    void startAutosave(const std::filesystem::path &directory, std::chrono::milliseconds period);
    Record::AutosaveWorker *autosave() { return mAutosave.get(); }
    const Record::AutosaveWorker *autosave() const { return mAutosave.get(); }
    // Whether the autosave writes: the owner's choice (off until it says). A write error turns it
    // off for the rest of the session; observers hear of that once, through autosaveFailed(), and
    // not at all when the owner had turned it off first.
    void setAutosaveOn(bool on);
    bool autosaveOn() const { return mAutosaveOn; }
    // The write error that stopped the autosave, if any.
    std::optional<Record::AutosaveWriter::Failure> autosaveFailure() const;

    // --- the ballasts' names ------------------------------------------------------------------
    // What the engineer calls the ballasts of the line on `port`, by address (the owner keeps
    // the names and tells them here, all of a line at once); a recording session begun there
    // carries its ballast's name in its header. Any thread.
    void setBallastNames(const std::string &port, const std::map<int, std::string> &names);
    std::string ballastName(const std::string &port, int address) const;

    SessionState state() const;
    void addObserver(SessionObserver *observer);
    void removeObserver(SessionObserver *observer);

    // Drops every pending write unsent; the number dropped.
    static std::size_t dropPendingWrites();

private:
    struct PendingConnect
    {
        std::future<ConnectOutcome> outcome;
        bool byUser = true;
    };

    void applyEndpoint(const LineEndpoint &endpoint);
    void applyToLink(const LineEndpoint &endpoint);
    ConnectOutcome openLink();
    bool reopenLink(const LineEndpoint &endpoint);
    void pollSave();
    void saveFinished(SaveOutcome outcome);
    void pollConnect();
    void watchLink();
    void lineLost();
    void tryLostPort();
    void reconnectFailed();
    void connectFinished(const ConnectOutcome &outcome, bool byUser);
    void rememberConnectedPort();
    void dropWrites(DropReason reason);
    void reportDeviceChange();
    void updateState();
    template <typename Call> void notify(Call &&call);

    const SessionTiming mTiming;
    PortWatcher *const mPorts;
    mutable std::mutex mNamesLock;
    std::map<std::pair<std::string, int>, std::string> mNames;
    Record::LinkRecorder mLinkRecorder;
    std::unique_ptr<Record::AutosaveWorker> mAutosave;
    mutable std::mutex mAutosaveFailureLock;
    std::optional<Record::AutosaveWriter::Failure> mAutosaveFailure;
    bool mAutosaveFailureReported = false;
    bool mAutosaveOn = false;

    LineEndpoint mEndpoint;
    std::atomic<std::uint64_t> mGeneration{0};
    std::atomic<std::uint64_t> mConnectTicket{0};
    std::optional<PendingConnect> mPendingConnect;

    std::optional<LostPort> mLostPort;
    std::string mConnectedUsbSerialNumber;
    int mFailedReconnects = 0;
    std::chrono::steady_clock::time_point mNextReconnect{};
    std::chrono::steady_clock::time_point mNextPortListScan{};
    std::uint64_t mReconnects = 0;

    bool mSaving = false;
    std::optional<std::future<SaveOutcome>> mPendingSave;
    LineEndpoint mSaveEndpoint; // the connection the save started from
    std::atomic<int> mSaveStage{-1};
    int mSaveStageReported = -1;
    std::stop_source mSaveStop; // the session's end cuts the save's pauses short
    bool mShutDown = false;
    SessionState mState = SessionState::Closed;
    std::vector<SessionObserver *> mObservers;

    // Declared last: destroyed (and stopped) first, while everything it uses is still there.
    std::unique_ptr<ExchangeLoop> mExchange;
};

} // namespace Project2

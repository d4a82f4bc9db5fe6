// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/BallastOnBus.h"
#include "link/Bus.h"
#include "model/LineCodes.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>

namespace Project2 {

// The pace of a save; the defaults are the window's.
struct SaveTiming
{
    // The ballast finishes saving and starts using its new line settings within this time; the
    // reconnection waits it out with the link closed.
    std::chrono::milliseconds switchOver{2000};
    // How long the check waits for the ballast to stop reporting "saving"; zero: one read, and a
    // ballast still saving is left to the caller to follow.
    std::chrono::milliseconds outcomeWait{0};
    std::chrono::milliseconds outcomePoll{200};
};

// Where a save has got to, for a progress display.
enum class SaveStage {
    Sending,       // the edits still pending, the ballast's line registers, the save code
    SwitchingOver, // the link closed while the ballast starts on its new line settings
    Checking,      // the saving state read from the ballast
};

struct SaveOutcome
{
    enum class End {
        Saved,        // the ballast reports its settings stored (state 0)
        StillSaving,  // it still reported saving when the check ended
        NotStored,    // it reports another state: failed (0xFFFF), or changed again meanwhile
        EditsNotSent, // an edit waiting to go out failed on the line; the save code waits too
        LineNotRead,  // the ballast's line registers could not be read; the save code waits
        NotSent,      // the save ended before its code was sent (the code never went out)
        NotReopened,  // the port would not open again for the new line settings: the link is closed
        StateNotRead, // the ballast gave no valid answer to the read of its saving state
        // The check broke down under the ballast: its line failed (the port closed, or the
        // adapter gone), or a step threw. The ballast may well have saved.
        CheckBroken,
        WouldLeaveLine, // not sent: saving would take the ballast off a line others share
                        // (SharedLine)
    };
    // Why line settings that differ were not followed although following was allowed.
    enum class Refusal {
        None,
        AddressZero, // no address a connection can use (0, or beyond the last)
        UnknownCode, // a rate, parity or stop-bits code that names no setting
        SharedLine,  // other ballasts stay on the line in use: it cannot move with this one
    };

    End end = End::NotSent;
    Refusal refusal = Refusal::None;
    // What the ballast's line registers hold, decoded where they can be; `lineKnown` when every
    // one of them names a setting a connection can use.
    Endpoint ballastLine;
    bool lineKnown = false;
    // The ballast's registers describe another line than the connection's.
    bool lineChanged = false;
    // The connection now uses the ballast's line (the endpoint passed to the reopening).
    bool followed = false;
    std::uint16_t state = 0; // the saving state last read
    // The save code's request. One that failed on the line is checked all the same: the ballast
    // may have taken the code (and moved to its new line) with only its answer lost.
    RequestOutcome code;
    RequestOutcome failure; // of the request that ended it early (LineNotRead, StateNotRead, ...)
};

// What the connection does when the ballast's line registers describe another line than its own.
enum class NewLine {
    Follow, // reopen the link at the ballast's line once it has switched over
    Stay,   // save all the same and stay: whoever owns the line reconnects by hand
    // The line is shared with other ballasts: send no save code (Refusal::SharedLine); behind a
    // gateway, whose serial side's framing this side does not know, only for a new address.
    Hold,
};

// What the form's ballast adds to its save: its register cells and its link's flags, which no
// other ballast has. Each is optional; a save without any is a plain save of one ballast.
struct SaveHooks
{
    // Sends the edits still pending first (the ballast is to store what the user sees); false
    // when one failed on the line, and the save waits for the line as a click during a line
    // error does.
    std::function<bool()> sendEdits;
    // A request of the save failed on the line, or the link was closed under it.
    std::function<void()> lineFault;
    // The save code's request, whatever came of it.
    std::function<void(std::uint16_t number, const RequestOutcome &sent)> codeSent;
    // Before the saving state is read (after a reconnection the ballast may ask for a login).
    std::function<void()> checking;
    // Every saving state read.
    std::function<void(std::uint16_t state)> stateRead;
};

// The one save of a ballast: the window's button, `vexo-cli restore --save` and every batch
// that saves run it. The edits still pending go out first (where the caller has any),
// then the ballast's own line registers are read (what it will use once it has saved, whatever
// a form or the command line shows), then the save code. When those registers describe another
// line than the connection's, NewLine says what happens: the link is closed, the ballast's
// switch-over waited out, and the link opened again with the ballast's settings (the pending
// login goes with it); or the connection stays; or, on a shared line, nothing is saved. Then
// the saving state is checked, whether the save code's own request went well or not.
//
// Runs on the thread that talks on the line (the exchange thread of a session, a command's own
// thread, a batch's), never on a window's: it blocks for the pause and for every request.
class SaveSequence
{
public:
    // Called with the bus lock held and the link closed; opens the link on `line` (the port and
    // response timeout the caller keeps) and says whether it opened.
    using Reopen = std::function<bool(const Endpoint &line)>;
    using StageReport = std::function<void(SaveStage)>;

    // `ballast`: the ballast saved, on the bus it is reached on (the form's at its link's
    // UnitIdentifier, read at each request); `connection`: that line, and its address there.
    SaveSequence(BallastOnBus ballast, Endpoint connection, Reopen reopen = {},
                 SaveTiming timing = {}, SaveHooks hooks = {});

    void onStage(StageReport report) { mStage = std::move(report); }
    // A stop request ends the pauses early (the window is closing); nothing sent is taken back.
    SaveOutcome run(NewLine newLine, std::stop_token stop = {});

    // The line the ballast's line registers (address, rate, parity and stop-bit codes, in that
    // order) describe, over the connection's: decoded through the model's codes.
    static SaveOutcome::Refusal DecodeLine(const std::uint16_t (&registers)[4], Endpoint &line);

private:
    void steps(NewLine newLine, const std::stop_token &stop, SaveOutcome &outcome, bool &codeSent);
    bool sendEdits(SaveOutcome &outcome);
    bool readBallastLine(SaveOutcome &outcome);
    void sendSaveCode(SaveOutcome &outcome);
    void follow(SaveOutcome &outcome, const std::stop_token &stop);
    void check(SaveOutcome &outcome, const std::stop_token &stop);
    bool lineGone(const RequestOutcome &request) const;
    void stage(SaveStage now) const;
    bool leavesSharedLine(const SaveOutcome &outcome) const;
    void lineFault() const;

    const BallastOnBus mBallast;
    const Endpoint mConnection;
    const Reopen mReopen;
    const SaveTiming mTiming;
    const SaveHooks mHooks;
    StageReport mStage;
};

} // namespace Project2

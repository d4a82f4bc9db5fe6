// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/LinkStatus.h"
#include "link/PassObserver.h"
#include "record/Recorder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>

namespace Project2::Record {

// Turns the exchange passes into samples and events: one sample per pass from the link's block
// images, a gap for a failed pass, and an event for each change (state, every flag, the link,
// service mode) and for each write the ballast took.
//
// Install it on the link before the exchange thread starts (link.SetPassObserver(&recorder))
// and take it off after the thread stopped. Its pass state belongs to the exchange thread;
// writes may come from the window's thread too and touch only the Recorder, which is locked.
class LinkRecorder : public PassObserver
{
public:
    // The status line's message for a link-lost event, in the words of whoever shows the status.
    using StatusWords = std::function<std::string(const LinkStatus &)>;

    // The name the engineer gave the ballast at `address` of the line on `port`, or none.
    using BallastName = std::function<std::string(const std::string &port, int address)>;

    // `tool`: the program's name and version for the recordings' header. Without `words` a
    // link-lost event names the status by its code (describe()). `name` is asked on the exchange
    // thread when a session begins.
    LinkRecorder(Recorder &recorder, std::string tool, StatusWords words = {},
                 BallastName name = {});

    void passEnded(const VexoModbusClass &link, bool portOpen) override;
    void writeAcknowledged(std::uint16_t reg, std::optional<std::uint16_t> before,
                           std::uint16_t value) override;

private:
    bool anotherBallast(const VexoModbusClass &link) const;
    void beginSession(const VexoModbusClass &link, const Stamp &at);
    void goodPass(const VexoModbusClass &link, const Stamp &at);
    void failedPass(const VexoModbusClass &link, const Stamp &at);
    void endSession(const Stamp &at);
    void compare(const Sample &now, const Stamp &at);
    void flagChanges(std::uint16_t before, std::uint16_t now, bool captured, const Stamp &at);
    void noteCleared(std::uint16_t reg);
    void event(const Stamp &at, EventKind kind, std::uint16_t code = 0,
               std::optional<std::int32_t> oldValue = {}, std::optional<std::int32_t> newValue = {},
               std::string text = {});

    Recorder &mRecorder;
    const std::string mTool;
    const StatusWords mWords;
    const BallastName mName;
    bool mInSession = false;
    bool mLinkLost = false;
    // Failed passes in a row; the link counts as lost from the second one on.
    static constexpr int FailedPassesOfALoss = 2;
    int mFailedPasses = 0;
    Stamp mFirstFailure{};
    std::string mFirstFailureWords;
    bool mHaveLast = false; // a good sample of this session to compare with
    bool mIdentityKnown = false;
    int mSessionAddress = 0;
    std::string mSessionDevice;
    std::string mSessionFirmware;
    Sample mLast;
    // The last good pass's values, for the reset commands' record: their writes may come from a
    // tool's thread as well as from the exchange thread.
    mutable std::mutex mClearableLock;
    std::array<std::uint16_t, SeriesCount> mClearable{};
    bool mHaveClearable = false;
};

// The input registers (as series) that a reset command, taken by the ballast, clears: the lamp's
// operating time for the lamp reset, the maximum marks and their times for the marks reset.
std::span<const std::uint16_t> ClearedBy(std::uint16_t commandRegister, std::uint16_t value);

// 0 normal, 1 service, 2 super-service, from the login register read back.
int serviceLevel(std::uint16_t login);

// What a sample keeps of a register: the value, except for the login and save registers, which
// carry access codes: the login's level (CodeRegisters::loginLevel) and the save register's state
// (CodeRegisters::saveState).
std::uint16_t recordedValue(std::size_t series, std::uint16_t raw);
inline constexpr std::uint16_t SaveStateSaving = 2;

} // namespace Project2::Record

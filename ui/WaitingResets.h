// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/VexoDataClass.h"
#include "record/Recorder.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace Project2 {

// The reset commands asked for while the ballast did not answer. Each waits in its cell as any
// pending write does: the first pass that finds the same ballast answering again sends it, and a
// closed connection or another ballast lets it go (with its own message). This follows them, so
// that the status line can say that one waits and, once it went out, at what moment: a reset
// must never surprise anyone minutes after it was asked for.
//
// UI thread only; the recorder is read for the moment the ballast took the command (its write
// event, stamped on the exchange thread when the answer came).
class WaitingResets
{
    Q_DECLARE_TR_FUNCTIONS(WaitingResets)

public:
    using Clock = std::chrono::steady_clock;
    // How long the status line says that a waiting reset went out.
    static constexpr std::chrono::seconds SentNoteTime{15};

    // One look, from each refresh and right after a reset was put: a reset pending while the
    // ballast does not answer (`answering` false) is followed from now on; one followed and no
    // longer pending either went out (its write is in the recorder's log) or was let go.
    void follow(bool answering, const Record::Recorder &recorder, Clock::time_point now);
    // What the status line adds to the link's own message: the resets that wait, or the one that
    // just went out; empty when there is nothing to say.
    QString note(Clock::time_point now) const;

private:
    enum class Reset { LampResource, MaxPoints };
    struct Followed
    {
        Reset reset;
        std::uint64_t eventsFrom; // the event log's count when it was first seen waiting
    };

    static VexoDataClass &cellOf(Reset reset);
    static std::optional<std::int64_t> sentAt(const Record::Recorder &recorder, std::uint16_t reg,
                                              std::uint64_t eventsFrom);
    static QString waitingText(Reset reset);
    static QString sentText(Reset reset, std::int64_t wallMs);

    std::vector<Followed> mFollowed;
    QString mSentNote;
    Clock::time_point mSentNoteUntil{};
};

} // namespace Project2

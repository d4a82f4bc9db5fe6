// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/WaitingResets.h"

#include "model/RegisterMap.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <array>

namespace Project2 {

VexoDataClass &WaitingResets::cellOf(Reset reset)
{
    return reset == Reset::LampResource ? CommandResetLampResource : CommandResetMaxPoints;
}

void WaitingResets::follow(bool answering, const Record::Recorder &recorder, Clock::time_point now)
{
    for (const Reset reset : {Reset::LampResource, Reset::MaxPoints}) {
        const VexoDataClass &cell = cellOf(reset);
        const auto followed = std::find_if(mFollowed.begin(), mFollowed.end(),
                                           [reset](const Followed &f) { return f.reset == reset; });
        if (cell.IsPending()) {
            if (followed == mFollowed.end() && !answering) {
                mSentNote.clear(); // news of an earlier one would be taken for this one's
                mFollowed.push_back(
                    {reset, recorder.read([](const auto &, const auto &log, const auto &) {
                         return log.totalAdded();
                     })});
            }
            continue;
        }
        if (followed == mFollowed.end())
            continue;
        // Gone from its cell: sent, with its write on record, or let go unsent (a closed
        // connection, another ballast, a refusal), which whoever let it go has said.
        if (const auto at = sentAt(recorder, cell.GetAddress(), followed->eventsFrom)) {
            mSentNote = sentText(reset, *at);
            mSentNoteUntil = now + SentNoteTime;
        }
        mFollowed.erase(followed);
    }
}

// A followed reset that is no longer pending is not said to wait even before the next look: the
// status line that tells of a disconnect must not say in the same breath that a reset waits.
QString WaitingResets::note(Clock::time_point now) const
{
    QStringList waits;
    for (const Followed &f : mFollowed)
        if (cellOf(f.reset).IsPending())
            waits << waitingText(f.reset);
    if (!waits.isEmpty())
        return waits.join(QStringLiteral("; "));
    return now < mSentNoteUntil ? mSentNote : QString();
}

// The ballast's acknowledgement of the command, as the recording keeps it.
std::optional<std::int64_t> WaitingResets::sentAt(const Record::Recorder &recorder,
                                                  std::uint16_t reg, std::uint64_t eventsFrom)
{
    return recorder.read([&](const auto &, const Record::Recorder::EventLog &log,
                             const auto &) -> std::optional<std::int64_t> {
        const std::uint64_t from = std::max(eventsFrom, log.firstSequence) - log.firstSequence;
        for (std::size_t i = static_cast<std::size_t>(from); i < log.events.size(); ++i) {
            const Record::Event &e = log.events[i];
            if (e.kind == Record::EventKind::Write && e.code == reg)
                return e.wallMs;
        }
        return std::nullopt;
    });
}

QString WaitingResets::waitingText(Reset reset)
{
    return reset == Reset::LampResource ? tr("сброс ресурса лампы ждет ответа аппарата")
                                        : tr("сброс меток ждет ответа аппарата");
}

QString WaitingResets::sentText(Reset reset, std::int64_t wallMs)
{
    const QString time =
        QDateTime::fromMSecsSinceEpoch(wallMs).toString(QStringLiteral("HH:mm:ss"));
    return reset == Reset::LampResource ? tr("ресурс лампы сброшен в %1").arg(time)
                                        : tr("метки сброшены в %1").arg(time);
}

} // namespace Project2

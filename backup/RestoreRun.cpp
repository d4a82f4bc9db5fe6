// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/RestoreRun.h"

#include <algorithm>

namespace Project2::Backup {

namespace {

using Outcome = WriteResult::Outcome;
using Result = RequestOutcome::Result;

// Tries a request until it is done, refused or out of tries; a line fault is worth another try,
// a closed port or a stop is not.
template <typename Request> RequestOutcome withRetries(int attempts, Request &&request)
{
    RequestOutcome outcome;
    for (int i = 0; i < std::max(1, attempts); ++i) {
        outcome = request();
        if (outcome.result != Result::LineFault)
            break;
    }
    return outcome;
}

// A write whose answer was lost may have been carried out; writing the same value again is
// harmless, and the read-back says what the ballast holds in the end.
void writeOne(VexoModbusClass &link, WriteResult &result, int attempts, const std::stop_token &stop)
{
    const std::uint16_t n = result.setting->registerNumber();
    const RequestOutcome written =
        withRetries(attempts, [&] { return link.WriteRegisterNow(n, result.value, stop); });
    result.detail = written.detail;
    switch (written.result) {
    case Result::Done:
        break;
    case Result::Refused:
        result.outcome = Outcome::Refused;
        result.exceptionCode = written.exceptionCode;
        return;
    case Result::Stopped:
        result.outcome = Outcome::NotAttempted;
        return;
    case Result::LineFault:
    case Result::NotConnected:
        result.outcome = Outcome::NotWritten;
        return;
    }
    // Not stoppable: a setting that went out is always read back.
    std::vector<std::uint16_t> back;
    const RequestOutcome read =
        withRetries(attempts, [&] { return link.ReadRegistersNow(n, 1, back); });
    if (!read.done()) {
        result.outcome = Outcome::Unconfirmed;
        result.detail = read.detail;
        return;
    }
    result.readBack = back[0];
    result.outcome = back[0] == result.value ? Outcome::Took : Outcome::Changed;
}

} // namespace

std::size_t RestoreReport::count(WriteResult::Outcome outcome) const
{
    return static_cast<std::size_t>(
        std::count_if(writes.begin(), writes.end(),
                      [outcome](const WriteResult &w) { return w.outcome == outcome; }));
}

RestoreReport RunRestore(VexoModbusClass &link, const RestorePlan &plan, std::stop_token stop,
                         const RestoreOptions &options)
{
    RestoreReport report;
    if (plan.refused())
        return report;
    for (const PlannedWrite &write : plan.writes) {
        WriteResult &result = report.writes.emplace_back();
        result.setting = write.setting;
        result.value = write.value;
    }
    for (WriteResult &result : report.writes) {
        if (stop.stop_requested())
            report.stopped = true;
        if (report.stopped || report.lineLost)
            continue; // stays NotAttempted
        writeOne(link, result, options.attempts, stop);
        if (result.outcome == Outcome::NotWritten || result.outcome == Outcome::Unconfirmed)
            report.lineLost = true;
        if (result.outcome == Outcome::NotAttempted)
            report.stopped = true;
        if (options.progress)
            options.progress(result);
    }
    return report;
}

} // namespace Project2::Backup

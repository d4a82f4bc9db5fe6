// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/RestoreRun.h"

#include "backup/DeviceSettings.h"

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
    if (options.started)
        options.started(report.writes.size());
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

// The file's address goes out only when nothing answers there now: a ballast moved onto an
// address another one holds would make two on one address, and neither could be reached.
FileRestore RestoreFile(VexoModbusClass &link, const SettingsFile &file, Level level,
                        LineSettingsPolicy policy, std::stop_token stop,
                        const RestoreOptions &options)
{
    FileRestore run;
    DeviceValues values;
    run.read = ReadDeviceValues(link, values, stop);
    if (!run.read.done()) {
        run.report.stopped = run.read.result == RequestOutcome::Result::Stopped;
        return run;
    }
    run.plan = PlanRestore(file, values, level, policy);
    if (run.plan.refused()) {
        run.end = FileRestore::End::Refused;
        return run;
    }
    if (const auto address = run.plan.newAddress(); address && *address != link.UnitIdentifier) {
        run.newAddress = *address;
        run.addressCheck = CheckAddressFree(link, *address);
        if (!run.addressCheck.free()) {
            run.end = FileRestore::End::AddressNotFree;
            return run;
        }
    }
    run.report = RunRestore(link, run.plan, stop, options);
    run.end = FileRestore::End::Ran;
    return run;
}

} // namespace Project2::Backup

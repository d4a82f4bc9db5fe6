// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "backup/RestoreRun.h"

#include "backup/DeviceSettings.h"

#include <algorithm>
#include <utility>

namespace Project2::Backup {

namespace {

using Outcome = WriteResult::Outcome;

} // namespace

std::size_t RestoreReport::count(WriteResult::Outcome outcome) const
{
    return static_cast<std::size_t>(
        std::count_if(writes.begin(), writes.end(),
                      [outcome](const WriteResult &w) { return w.outcome == outcome; }));
}

// Carries out the writes in plan order and records how each one ended. A refused plan gives an
// empty report.
RestoreReport RunRestore(const BallastOnBus &ballast, const RestorePlan &plan, std::stop_token stop,
                         const RestoreOptions &options)
{
    RestoreReport report;
    if (plan.refused())
        return report;
    // Entries for all writes are made beforehand, so the report also lists those that a stop or a
    // lost line prevents.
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
        // Assigns only the WriteReadBack part; what WriteResult itself adds stays as it was.
        static_cast<WriteReadBack &>(result) = ballast.writeAndReadBack(
            result.setting->registerNumber(), result.value, options.attempts, stop);
        // Either outcome ends the run: if the third of five writes is Unconfirmed, the last two
        // stay NotAttempted and progress has been called three times.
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
    run.read = ReadDeviceValues(link.ballast(), values, stop);
    if (!run.read.done()) {
        // Other failures are left for the caller to find in run.read.
        run.report.stopped = run.read.result == RequestOutcome::Result::Stopped;
        return run;
    }
    run.plan = PlanRestore(file, values, level, policy);
    if (run.plan.refused()) {
        run.end = FileRestore::End::Refused;
        return run;
    }
    // The link's present address is not checked, since the ballast itself would answer there and
    // seem to occupy it.
    if (const auto address = run.plan.newAddress(); address && *address != link.UnitIdentifier) {
        run.newAddress = *address;
        run.addressCheck = CheckAddressFree(link, *address);
        // Unknown blocks the restore just as Taken does. Nothing has been written yet, so the
        // ballast keeps all its settings.
        if (!run.addressCheck.free()) {
            run.end = FileRestore::End::AddressNotFree;
            return run;
        }
    }
    run.report = RunRestore(link.ballast(), run.plan, stop, options);
    // Ran means the writes were gone through, not that each succeeded; the report tells that.
    run.end = FileRestore::End::Ran;
    return run;
}

} // namespace Project2::Backup

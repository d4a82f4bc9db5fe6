// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli restore FILE [--save] [--super] [--line-settings]: the differing settings written in
// service mode, each read back, optionally saved; the ballast's line settings only when asked.
#include "backup/DeviceSettings.h"
#include "backup/RestorePlan.h"
#include "backup/RestoreRun.h"
#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/FileLoading.h"
#include "cli/LineConnection.h"
#include "cli/SaveReport.h"
#include "cli/ServiceSession.h"
#include "cli/SuperPassword.h"

#include <ostream>

namespace Project2::Cli {

namespace {

using Backup::WriteResult;

// Used both for the progress lines and for the settings never tried, so the wording after the
// setting's name is the same in both.
std::string describe(const WriteResult &w)
{
    const std::string target = Backup::EngineeringText(*w.setting, w.value);
    switch (w.outcome) {
    case WriteResult::Outcome::Took:
        return "took " + target;
    case WriteResult::Outcome::Changed:
        // The only outcome that uses readBack, which must hold a value here.
        return "written " + target + ", the ballast holds " +
               Backup::EngineeringText(*w.setting, *w.readBack);
    case WriteResult::Outcome::Refused:
        return "refused by the ballast: " + w.detail;
    // This and the next case both mean a failed line, but they differ for the user: here the
    // ballast keeps its old value, while in the next it may already hold the new one.
    case WriteResult::Outcome::NotWritten:
        return "not written: the line failed on every try (" + w.detail + ")";
    case WriteResult::Outcome::Unconfirmed:
        return "written, but not read back: the line failed on every try (" + w.detail + ")";
    case WriteResult::Outcome::NotAttempted:
        return "not written";
    }
    return "";
}

// The plan is judged before service mode is asked for: a refused file changes nothing at all.
bool reportRefusedPlan(const Backup::RestorePlan &plan, std::ostream &err)
{
    if (!plan.refused())
        return false;
    // Every setting out of range is listed before giving up, so the file can be corrected in one
    // go.
    for (const auto &bad : plan.outOfRange)
        err << "vexo-cli: " << bad.setting->name << " = " << bad.value << " in the file is out of "
            << "range (" << Backup::RangeText(*bad.setting) << ")\n";
    err << "vexo-cli: nothing was written\n";
    return true;
}

// The address check's verdict; false when it stopped the restore.
bool reportAddressCheck(const Backup::FileRestore &run, CommandContext &c)
{
    // When the restore moves the ballast nowhere there is nothing to check, and the restore passes
    // without a message.
    if (!run.newAddress)
        return true;
    if (run.addressCheck.free()) {
        c.out << "address " << *run.newAddress << " is free on the line\n";
        return true;
    }
    // Any verdict but free stops the restore. Not being able to tell counts as a no, because two
    // ballasts at one address would answer over each other.
    c.err << "vexo-cli: the file moves the ballast to address " << *run.newAddress << ", but "
          << (run.addressCheck.verdict == Backup::AddressCheck::Verdict::Taken
                  ? "that address is taken: "
                  : "the line cannot tell whether it is free: ")
          << run.addressCheck.detail << "; nothing was written\n";
    return false;
}

// Shows the ballast's value beside the file's for each line setting left alone; the ballast's one
// may be absent, and is then given as not read.
void reportKeptLine(const Backup::RestorePlan &plan, std::ostream &out)
{
    for (const auto &k : plan.keptLine)
        out << k.setting->name << ": kept at "
            << (k.device ? Backup::EngineeringText(*k.setting, *k.device) : "(not read)")
            << " (file: " << Backup::EngineeringText(*k.setting, k.value) << ")\n";
}

} // namespace

// Reads the ballast and judges the file first, then enters service mode, writes, reports, saves if
// asked and leaves service mode. Failures before the writing return at once; those after it are
// collected in status so that leaving service mode is still reached.
int RunRestore(CommandContext &c)
{
    const bool save = c.args.flag("--save");
    const bool super = c.args.flag("--super");
    const bool anyDevice = c.args.flag("--any-device");
    const bool newerSchema = c.args.flag("--newer-schema");
    const auto line = c.args.flag("--line-settings") ? Backup::LineSettingsPolicy::Restore
                                                     : Backup::LineSettingsPolicy::Keep;
    const auto path = c.args.positional();
    // All flags and the path have been taken by now, so anything left is unknown. A missing path
    // is reported ahead of leftover words.
    if (const std::string bad = c.args.leftOver(); !path || !bad.empty()) {
        c.err << "vexo-cli: restore: " << (path ? bad : "needs the FILE to restore") << "\n";
        return ExitUsage;
    }
    // Asked for before the line is opened, so a failed password step leaves the ballast untouched.
    if (super)
        if (const int status = AskSuperServicePassword(c); status != ExitOk)
            return status;
    const Backup::Level wanted = super ? Backup::Level::SuperService : Backup::Level::Service;

    LineConnection connection(c.line);
    if (const LineOpenResult opened = connection.open(); !opened)
        return ReportOpenFailure(c.err, c.line.port, opened);
    const Backup::DeviceSnapshot snapshot =
        Backup::ReadDeviceSnapshot(connection.link().ballast(), c.stop);
    if (!snapshot.outcome.done())
        return ReportFailure(c.err, "read the settings", snapshot.outcome);
    // Needs the device type from the snapshot, since the file is checked against the ballast it is
    // meant for unless --any-device is given.
    const auto file = LoadForDevice(*path, snapshot.deviceType, anyDevice, newerSchema, c.err);
    if (!file)
        return ExitFile;
    // A trial plan, made with the level asked for and then thrown away. The plan that is carried
    // out is made by RestoreFile() with the level granted.
    if (reportRefusedPlan(Backup::PlanRestore(*file, snapshot.values, wanted, line), c.err))
        return ExitFile;

    // Stands outside the block so that it survives the service session, which ends with the block.
    int status = ExitOk;
    {
        ServiceSession service(connection, wanted, c.stop);
        if (!service.outcome().done())
            return ReportFailure(c.err, "enter service mode", service.outcome());
        // Only no service level at all is a failure. If super service was asked for and plain
        // service granted, the restore goes on, and settings that need more are reported as
        // skipped.
        if (service.granted() == Backup::Level::Normal) {
            c.err << "vexo-cli: the ballast did not grant service mode; nothing was written\n";
            return ExitLevel;
        }
        Backup::RestoreOptions options;
        options.progress = [&](const WriteResult &w) {
            // Flushed at once: a script or a person follows the restore as it goes.
            c.out << w.setting->name << ": " << describe(w) << std::endl;
        };
        // The values are read again: they may have changed while the file was read.
        const Backup::FileRestore run =
            Backup::RestoreFile(connection.link(), *file, service.granted(), line, c.stop, options);
        if (run.end == Backup::FileRestore::End::NotRead)
            return ReportFailure(c.err, "read the settings", run.read);
        // Judged a second time because this plan rests on freshly read values and on the granted
        // level, either of which may differ from the trial.
        if (reportRefusedPlan(run.plan, c.err))
            return ExitFile;
        if (!reportAddressCheck(run, c))
            return ExitDifferent;
        const Backup::RestorePlan &plan = run.plan;
        const Backup::RestoreReport &report = run.report;
        // The progress callback prints writes as they are made; this pass adds the planned
        // settings that were never tried.
        for (const WriteResult &w : report.writes)
            if (w.outcome == WriteResult::Outcome::NotAttempted)
                c.out << w.setting->name << ": " << describe(w) << "\n";
        for (const auto &s : plan.skipped)
            c.out << s.setting->name << ": skipped, needs " << serviceLevelName(s.required)
                  << " mode (file: " << Backup::EngineeringText(*s.setting, s.value) << ")\n";
        reportKeptLine(plan, c.out);
        // With ten writes of which eight took, and two settings skipped, the line reads "8 of 10
        // written settings took, 2 skipped".
        c.out << report.count(WriteResult::Outcome::Took) << " of " << report.writes.size()
              << " written settings took";
        if (!plan.skipped.empty())
            c.out << ", " << plan.skipped.size() << " skipped";
        if (!plan.keptLine.empty())
            c.out << "; the ballast's line settings were kept as they were (--line-settings "
                     "restores them)";
        c.out << "\n";

        // An interrupt or a lost line rules out the save, even with --save: a half-written set of
        // settings is not made permanent.
        if (report.stopped) {
            c.err << "vexo-cli: interrupted; the settings written so far are not saved\n";
            status = ExitInterrupted;
        } else if (report.lineLost) {
            c.err << "vexo-cli: the line failed on every try; the settings above that were not "
                     "written are not in the ballast\n";
            status = ExitLine;
        } else {
            // Does not prevent the save: with --save, the settings that took are saved even when
            // others were changed, refused or skipped, and the status tells the script about the
            // difference.
            if (!report.allTook() || !plan.skipped.empty())
                status = ExitDifferent;
            if (save && c.stop.stop_requested()) {
                // The settings went out, the save has not: a stop that came in between is
                // honoured, and nothing more goes on the line but leaving service mode.
                c.err << "vexo-cli: interrupted; the settings written are not saved\n";
                status = ExitInterrupted;
            } else if (save) {
                // A failed save replaces the ExitDifferent set above, while a good save leaves it
                // standing.
                const int saved = RunSaveAndReport(connection, c.out, c.err);
                if (saved != ExitOk)
                    status = saved;
            }
        }
        // Reached after an interrupt or a lost line too. A failure here sets the status only if
        // all went well before, so the first cause is the one the script sees.
        if (!service.leave()) {
            c.err << "vexo-cli: could not leave service mode at " << DescribeLine(connection.line())
                  << "\n";
            if (status == ExitOk)
                status = ExitLine;
        }
    }
    return status;
}

} // namespace Project2::Cli

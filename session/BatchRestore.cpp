// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/BatchRestore.h"

#include "backup/DeviceSettings.h"
#include "backup/RestorePlan.h"
#include "link/BallastOnBus.h"
#include "model/RegisterMap.h"

#include <chrono>
#include <string>

namespace Project2 {

namespace {

using Outcome = BallastResult::Outcome;
using Step = BallastResult::Step;
using WriteOutcome = Backup::WriteResult::Outcome;

constexpr int Attempts = 2;
// How long a save may take before the batch stops waiting for its outcome.
constexpr auto SaveDeadline = std::chrono::seconds(15);
// The saving state of a ballast that took the save code and failed to store the settings.
constexpr std::uint16_t SaveFailedState = 0xFFFF;

// The line the bus runs now, with the ballast's address on it: a reconnection changes it under
// the bus lock.
Endpoint lineOf(Bus &bus, int address)
{
    const BusLock lock(bus);
    Endpoint line{bus.SerialPort};
    line.baud = bus.Baudrate;
    line.parity = bus.Parity;
    line.stopBits = bus.StopBits;
    line.address = address;
    return line;
}

// What a save that did not end saved comes to, for the ballast's result.
RequestOutcome saveFailure(const SaveOutcome &outcome)
{
    using End = SaveOutcome::End;
    RequestOutcome failure = outcome.failure;
    // Checked after a save code whose request failed, the ballast neither saved nor saving (nor
    // failed to save): the code is what did not get there.
    const bool codeLost = !outcome.code.done() && outcome.state != SaveFailedState &&
                          (outcome.end == End::NotStored || outcome.end == End::StateNotRead);
    if (codeLost)
        return outcome.code;
    switch (outcome.end) {
    case End::StillSaving:
        failure.result = RequestOutcome::Result::LineFault;
        failure.detail =
            "the ballast was still saving after " + std::to_string(SaveDeadline.count()) + " s";
        break;
    case End::NotStored:
        failure.result = RequestOutcome::Result::Refused;
        failure.exceptionCode = 0;
        failure.detail =
            "the ballast reports that saving failed (state " + std::to_string(outcome.state) + ")";
        break;
    case End::WouldLeaveLine:
        failure = {RequestOutcome::Result::Refused, 0, false,
                   "the ballast's line registers describe another line than the one it shares"};
        break;
    case End::Saved:
    case End::EditsNotSent:
    case End::LineNotRead:
    case End::NotSent:
    case End::NotReopened:
    case End::StateNotRead:
    case End::CheckBroken:
        break;
    }
    return failure;
}

// The one save sequence, on a line the batch shares with every other ballast: the connection
// never follows one ballast's new line. Not stoppable once the code went out: the ballast is
// saving whether anybody waits or not.
void save(Bus &bus, int address, BallastResult &r)
{
    SaveTiming timing;
    timing.outcomeWait = SaveDeadline;
    SaveSequence sequence(BallastOnBus(bus, address), lineOf(bus, address), {}, timing);
    r.save = sequence.run(NewLine::Hold);
    r.saved = r.save->end == SaveOutcome::End::Saved;
    if (!r.saved)
        r.failAt(Step::Save, saveFailure(*r.save));
}

// The planned writes one by one; false when the line failed or a stop came before the end.
bool writeAll(Bus &bus, int address, BallastResult &r, const std::stop_token &stop)
{
    const BallastOnBus ballast(bus, address);
    for (Backup::WriteResult &w : r.writes) {
        if (stop.stop_requested()) {
            r.outcome = Outcome::Stopped;
            return false;
        }
        static_cast<WriteReadBack &>(w) =
            ballast.writeAndReadBack(w.setting->registerNumber(), w.value, Attempts, stop);
        if (w.outcome == WriteOutcome::NotAttempted) {
            r.outcome = Outcome::Stopped;
            return false;
        }
        if (w.outcome == WriteOutcome::NotWritten || w.outcome == WriteOutcome::Unconfirmed) {
            r.outcome = Outcome::Failed;
            r.step = Step::Write;
            r.request.result = RequestOutcome::Result::LineFault;
            r.request.detail = w.detail;
            return false;
        }
    }
    return true;
}

void writeAndSave(Bus &bus, int address, BallastResult &r, bool saveAfter,
                  const std::stop_token &stop)
{
    if (!writeAll(bus, address, r, stop))
        return;
    const bool allTook = std::all_of(r.writes.begin(), r.writes.end(),
                                     [](const auto &w) { return w.outcome == WriteOutcome::Took; });
    r.outcome = allTook ? Outcome::Done : Outcome::Differs;
    if (!saveAfter)
        return;
    save(bus, address, r);
}

BallastResult restore(Bus &bus, const RestoreTarget &target, int address,
                      const std::stop_token &stop)
{
    const BallastOnBus ballast(bus, address);
    BallastResult r;
    const Backup::DeviceSnapshot snapshot = Backup::ReadDeviceSnapshot(ballast, stop);
    r.deviceType = snapshot.deviceType;
    if (!snapshot.outcome.done()) {
        r.failAt(Step::Read, snapshot.outcome);
        return r;
    }
    if (snapshot.deviceType != target.file.deviceType) {
        r.outcome = Outcome::OtherType;
        return r;
    }
    // One file for many ballasts: each keeps its own line settings and its own calibration.
    const Backup::RestorePlan plan =
        Backup::PlanRestore(target.file, snapshot.values, ServiceLevel::Service,
                            Backup::LineSettingsPolicy::Keep, Backup::CalibrationPolicy::Keep);
    r.skipped = plan.skipped;
    for (const Backup::PlannedWrite &p : plan.writes) {
        r.differences.push_back({p.setting, p.device, p.value});
        Backup::WriteResult &w = r.writes.emplace_back();
        w.setting = p.setting;
        w.value = p.value;
    }
    if (plan.refused()) {
        r.writes.clear();
        r.outcome = Outcome::Failed;
        r.step = Step::FileValues;
        return r;
    }
    if (r.writes.empty()) {
        r.outcome = r.skipped.empty() ? Outcome::Done : Outcome::Differs;
        return r;
    }
    BallastLogin login;
    if (const RequestOutcome entered = ballast.enterLevel(ServiceLevel::Service, login, stop);
        !entered.done()) {
        r.failAt(Step::Login, entered);
    } else {
        writeAndSave(bus, address, r, target.save && !stop.stop_requested(), stop);
        if (!r.skipped.empty() && r.outcome == Outcome::Done)
            r.outcome = Outcome::Differs;
    }
    if (const RequestOutcome left = ballast.leaveLevel(login);
        !left.done() && r.outcome != Outcome::Failed)
        r.failAt(Step::Logout, left);
    return r;
}

} // namespace

BatchJob::Action RestoreAction(Bus &bus, RestoreTarget target)
{
    return [&bus, target = std::move(target)](int address, const std::stop_token &stop) {
        return restore(bus, target, address, stop);
    };
}

} // namespace Project2

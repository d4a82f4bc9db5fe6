// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/BatchRestore.h"

#include "backup/DeviceSettings.h"
#include "backup/RestorePlan.h"
#include "link/BallastOnBus.h"
#include "model/AccessCodes.h"
#include "model/RegisterMap.h"

#include <chrono>
#include <thread>

namespace Project2 {

namespace {

using Outcome = BallastResult::Outcome;
using Step = BallastResult::Step;
using WriteOutcome = Backup::WriteResult::Outcome;

constexpr int Attempts = 2;
constexpr auto SaveDeadline = std::chrono::seconds(15);
constexpr auto SavePoll = std::chrono::milliseconds(200);

// The save code, then the saving state until the ballast reports the outcome. Not stoppable
// once the code went out: the ballast is saving whether anybody waits or not.
RequestOutcome save(Bus &bus, int address, bool &saved)
{
    RequestOutcome outcome =
        bus.writeRegister(address, CommandSaveSetting.GetAddress(), AccessCodes::Save);
    if (!outcome.done())
        return outcome;
    const auto deadline = std::chrono::steady_clock::now() + SaveDeadline;
    while (true) {
        std::vector<std::uint16_t> state;
        outcome = bus.readRegisters(address, CommandSaveSetting.GetAddress(), 1, state);
        if (outcome.done() && state[0] != AccessCodes::Save) {
            saved = state[0] == 0;
            if (!saved) {
                outcome.result = RequestOutcome::Result::Refused;
                outcome.detail = "the ballast reports that saving failed (state " +
                                 std::to_string(state[0]) + ")";
            }
            return outcome;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            if (outcome.done()) {
                outcome.result = RequestOutcome::Result::LineFault;
                outcome.detail = "the ballast was still saving after 15 s";
            }
            return outcome;
        }
        std::this_thread::sleep_for(SavePoll);
    }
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
    if (const RequestOutcome saved = save(bus, address, r.saved); !saved.done())
        r.failAt(Step::Save, saved);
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
    const Backup::RestorePlan plan = Backup::PlanRestore(
        target.file, snapshot.values, ServiceLevel::Service, Backup::LineSettingsPolicy::Keep);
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

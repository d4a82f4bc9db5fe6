// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/BatchJob.h"

#include <algorithm>

namespace Project2 {

// Runs an action over a list of addresses in order and gathers one result for each. The action
// reports through its BallastResult, where failAt() sorts a failed request into Stopped or Failed.
// The loop reads that result back to decide whether the remaining addresses are still tried.
void BallastResult::failAt(Step at, const RequestOutcome &failed)
{
    outcome = failed.result == RequestOutcome::Result::Stopped ? Outcome::Stopped : Outcome::Failed;
    step = at;
    request = failed;
}

std::size_t BatchReport::count(BallastResult::Outcome outcome) const
{
    return static_cast<std::size_t>(
        std::count_if(ballasts.begin(), ballasts.end(),
                      [outcome](const BallastResult &b) { return b.outcome == outcome; }));
}

BatchJob::BatchJob(std::vector<int> addresses, Action action)
    : mAddresses(std::move(addresses))
    , mAction(std::move(action))
{}

BatchReport BatchJob::run(std::stop_token stop, const ProgressHandler &progress)
{
    BatchReport report;
    BatchProgress p;
    p.total = mAddresses.size();
    for (const int address : mAddresses) {
        report.cancelled = report.cancelled || stop.stop_requested();
        if (report.cancelled || report.lineClosed) {
            BallastResult &skipped = report.ballasts.emplace_back();
            skipped.address = address;
            // The loop goes on instead of breaking off, so each remaining address gets its entry,
            // with the default outcome NotAttempted.
            continue;
        }
        p.address = address;
        if (progress)
            progress(p, nullptr);
        BallastResult result = mAction(address, stop);
        result.address = address;
        report.cancelled = report.cancelled || result.outcome == BallastResult::Outcome::Stopped;
        report.lineClosed = result.request.result == RequestOutcome::Result::NotConnected;
        report.ballasts.push_back(std::move(result));
        ++p.done;
        // The pointer leads into the report's vector, which may reallocate on the next entry, so a
        // handler must not keep it.
        if (progress)
            progress(p, &report.ballasts.back());
    }
    p.address = 0;
    return report;
}

} // namespace Project2

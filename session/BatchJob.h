// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/RestoreRun.h"
#include "backup/SettingsCompare.h"
#include "link/Bus.h"
#include "link/SaveSequence.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace Project2 {

// What one ballast of a batch came to: what was done and what was not. The fields that an
// action does not fill stay empty; the window and vexo-cli word them.
struct BallastResult
{
    enum class Outcome {
        Done,         // all that was asked: backed up, equal to the file, restored, reset
        Differs,      // compare: differs from the file; restore, reset: not everything took
        OtherType,    // compare, restore: another type than the file's, left alone
        Failed,       // a request failed (`step`, `request`) or the file could not be written
        Stopped,      // the batch was cancelled while on this ballast; what was done is listed
        NotAttempted, // the batch ended before its turn
    };
    // Where a failure happened.
    // FileValues: the file holds values outside the ballast's limits, so none of it is written.
    enum class Step { None, Read, Login, Write, Save, ReadBack, WriteFile, FileValues, Logout };

    int address = 0;
    Outcome outcome = Outcome::NotAttempted;
    Step step = Step::None;
    RequestOutcome request{
        RequestOutcome::Result::Done, 0, false, {}}; // of the request that failed
    std::string deviceType;

    // Backup: the file written (or the reason it could not be) and how many settings it holds.
    std::string path;
    std::string fileError;
    std::size_t settings = 0;
    // Compare and restore: the settings in which the ballast differed from the file.
    std::vector<Backup::ComparedSetting> differences;
    // Restore: every planned write with its outcome, those the service level may not write,
    // and whether the ballast saved them (how its save ended, once one was tried).
    std::vector<Backup::WriteResult> writes;
    std::vector<Backup::SkippedSetting> skipped;
    bool saved = false;
    std::optional<SaveOutcome> save;
    // Reset: the lamp's operating time before and after (hours, minutes).
    std::optional<std::pair<std::uint16_t, std::uint16_t>> lampTimeBefore;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> lampTimeAfter;

    // Failed at `step` with `outcome`, or Stopped when a stop kept the request from going out.
    void failAt(Step at, const RequestOutcome &outcome);
};

struct BatchProgress
{
    std::size_t done = 0;  // ballasts finished
    std::size_t total = 0; // ballasts in the batch
    int address = 0;       // the one being worked on now (0 once all are done)
};

struct BatchReport
{
    std::vector<BallastResult> ballasts; // one per address, in the order given
    bool cancelled = false;
    bool lineClosed = false; // the port closed under the batch: the rest were not tried

    std::size_t count(BallastResult::Outcome outcome) const;
};

// One action done on many ballasts of the shared line in turn, each by its own address, request
// by request under the bus lock, so the form's exchange and the overview's reading go on in
// between. A stop is looked at between ballasts and by the action between its steps (never
// between a write and its read-back); the ballasts not reached are reported as not attempted,
// so none is passed over in silence. A closed port ends the batch there.
class BatchJob
{
public:
    using Action = std::function<BallastResult(int address, const std::stop_token &stop)>;
    // After each ballast (`finished` set) and before each (`finished` empty).
    using ProgressHandler =
        std::function<void(const BatchProgress &, const BallastResult *finished)>;

    BatchJob(std::vector<int> addresses, Action action);

    // Runs on the calling thread; the handler runs on it too.
    BatchReport run(std::stop_token stop, const ProgressHandler &progress = {});

private:
    std::vector<int> mAddresses;
    Action mAction;
};

} // namespace Project2

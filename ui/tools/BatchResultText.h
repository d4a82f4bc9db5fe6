// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "session/BatchJob.h"

#include <QString>

// The per-ballast report of a batch in the window's words: a short result (what was done, or
// what kept it from being done) and the details (which settings differ, which writes did not
// take, the lamp's time before the reset).
namespace Project2::BatchResultText {

enum class Kind { Backup, Compare, Restore, LampReset };

QString title(Kind kind);
QString result(Kind kind, const BallastResult &r, bool lineClosed);
QString details(Kind kind, const BallastResult &r);
// The whole batch in one line: how many were done, differ, failed, were not reached.
QString summary(Kind kind, const BatchReport &report, bool running);

// Whether a result is good news, a difference to look at, or a failure.
enum class Tone { Good, Notice, Bad, Neutral };
Tone tone(const BallastResult &r);

} // namespace Project2::BatchResultText

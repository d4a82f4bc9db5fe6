// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/CsvReader.h"
#include "record/Recorder.h"

#include <memory>

namespace Project2::Record {

// A recorder holding a recording read from a file, filled through the same path as live samples
// (one session, its samples, its events), sized to what it holds.
std::unique_ptr<Recorder> replayRecorder(Csv::Loaded recording);

} // namespace Project2::Record

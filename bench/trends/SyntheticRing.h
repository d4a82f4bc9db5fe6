// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "record/Recorder.h"

namespace Project2::Bench {

// Eight hours of passes 100 ms apart, as a lamp that is switched on and off every ten minutes
// would leave them: every series moving, a state change now and then, flag events, gaps.
void fillEightHours(Record::Recorder &recorder);

} // namespace Project2::Bench

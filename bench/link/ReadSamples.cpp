// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/link/ReadSamples.h"

namespace Project2::Bench {

void ReadSamples::append(const ReadSamples &more)
{
    inputMs.insert(inputMs.end(), more.inputMs.begin(), more.inputMs.end());
    holdingMs.insert(holdingMs.end(), more.holdingMs.begin(), more.holdingMs.end());
    counters += more.counters;
    failures += more.failures;
    if (error.empty())
        error = more.error;
}

} // namespace Project2::Bench

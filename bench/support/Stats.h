// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

namespace Project2::Bench {

// Medians and percentiles: a loaded machine adds long stray samples, never short ones, so the
// middle of the distribution is what the code costs.
double median(std::vector<double> samples);
// Nearest-rank percentile, p in 0..100.
double percentile(std::vector<double> samples, double p);

} // namespace Project2::Bench

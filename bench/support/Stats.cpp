// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/support/Stats.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Project2::Bench {

double median(std::vector<double> samples)
{
    if (samples.empty())
        throw std::invalid_argument("median of no samples");
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    // With 5 samples this is samples[2]; with 4 it is the mean of samples[1] and samples[2].
    return n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        throw std::invalid_argument("percentile of no samples");
    std::sort(samples.begin(), samples.end());
    // Ranks count from 1: p = 50 of 5 samples gives ceil(2.5) = 3, so samples[2].
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * samples.size()));
    // p = 0 gives rank 0; the clamp lifts it to 1 so that the subtraction cannot wrap.
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

} // namespace Project2::Bench

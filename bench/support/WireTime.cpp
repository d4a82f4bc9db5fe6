// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/support/WireTime.h"

namespace Project2::Bench {

double WireTime::characterMs() const
{
    // 10 bits at 9600 baud take about 1.042 ms.
    return 1000.0 * bitsPerCharacter / baud;
}

double WireTime::gapMs() const
{
    // 19200 baud itself still uses the formula; 9600 baud with 10 bits gives about 3.65 ms.
    return baud > 19200 ? 1.75 : 3.5 * characterMs();
}

double WireTime::framesMs(std::size_t characters) const
{
    return static_cast<double>(characters) * characterMs();
}

double WireTime::exchangeLimitMs(std::size_t requestBytes, std::size_t replyBytes) const
{
    // Both silences count: the one before the request and the slave's turnaround.
    return 2 * gapMs() + framesMs(requestBytes + replyBytes);
}

} // namespace Project2::Bench

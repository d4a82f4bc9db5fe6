// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "cli/Arguments.h"
#include "link/FrameObserver.h"
#include "link/ModbusClient.h"

#include <string>

namespace Project2::Cli {

// How to reach the ballast: the options before the command. The endpoint's defaults are the
// ballast's factory settings.
struct LineOptions : Endpoint
{
    int timeoutMs = 0;                      // 0: chosen from the rate, as the window does
    bool verbose = false;                   // -v: every frame decoded on standard error
    FrameObserver *frameObserver = nullptr; // where -v's frames go (set by main)
};

// Takes --port, --baud, --parity, --stop-bits, --address and --timeout out of `args`. Returns an
// error text, or empty.
std::string TakeLineOptions(Arguments &args, LineOptions &line);

// "9600 8N1 address 100".
std::string DescribeLine(const Endpoint &line);

} // namespace Project2::Cli

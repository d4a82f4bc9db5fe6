// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sim/SlaveLine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Project2::Sim {

struct Options
{
    std::string ptyLink;    // --pty LINK
    std::string portDevice; // --port DEVICE
    std::string listen;     // --listen HOST:PORT
    bool mbap = false;      // --mbap: Modbus TCP on the --listen port
    SlaveLine line;         // its address: the first ballast's
    // The ballasts on the line, in the order given; the first one is line.address. Filled in by
    // parseOptions: one address unless a list or --plant says otherwise.
    std::vector<std::uint8_t> addresses;
    bool plant = false; // --plant: the reactor of twelve
    bool lineTiming = false;
    bool strictLine = false;
    double speed = 1;
    std::uint32_t seed = 0; // 0: from the clock
    bool jitter = true;
    std::string typeName = "VEXO UV ballast (simulated)";
    std::string firmware;
    std::vector<std::string> scripts;  // --script FILE, in order
    std::vector<std::string> commands; // --exec / --fault, in order, after the scripts
    bool help = false;
    bool version = false;
};

struct ParsedOptions
{
    std::optional<Options> options;
    std::string error; // set when options is empty
};

ParsedOptions parseOptions(const std::vector<std::string> &args); // without the program name
std::string helpText();

} // namespace Project2::Sim

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/LineFrame.h"

#include <string>

namespace Project2 {

// "64 04 00 00 00 01 38 3F"
std::string frameHex(const LineFrame &frame);
// The decoding in one line: "04 read input 0 x1", "answer 04: 1 reg: 17", "exception 04 02
// illegal data address", "bad CRC", ... with "echo" and "noise" where they apply.
std::string frameSummary(const LineFrame &frame);
// One whole line for a log or standard error: time, gap, direction, hex and decoding.
std::string frameLine(const LineFrame &frame);

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/LineFrame.h"

#include <string>

namespace Project2 {

// The login and command registers' values are access codes. On the engineer's own screen
// (the live line view, `vexo-cli -v`) the bytes are shown as they went; in what is saved or copied
// for others, those values and the frame's CRC (from which a value is easily found again) are
// shown as "xx". The decoding names what such a value means either way, never the value.
enum class Codes : std::uint8_t { Shown, Hidden };

// "64 04 00 00 00 01 38 3F"
std::string frameHex(const LineFrame &frame, Codes codes = Codes::Shown);
// The decoding in one line: "04 read input 0 x1", "answer 04: 1 reg: 17", "exception 04 02
// illegal data address", "bad CRC", ... with "echo" and "noise" where they apply.
std::string frameSummary(const LineFrame &frame);
// One whole line for a log or standard error: time, gap, direction, hex and decoding.
std::string frameLine(const LineFrame &frame, Codes codes = Codes::Shown);

} // namespace Project2

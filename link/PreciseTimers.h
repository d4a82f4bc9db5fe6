// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace Project2 {

// Modbus RTU times its frames in character times: at 115200 baud t3.5 is 1.75 ms and a whole
// block read takes about 12 ms. Linux lets an ordinary thread's timed waits run up to 50 µs late
// (timer slack) to batch wake-ups; two such waits a request cost several percent of the line at
// the higher rates. Called by every thread that talks on a line; only the first call per thread
// does anything. No extra wake-ups come of it: only the late ones are cut short.
void usePreciseTimersOnThisThread() noexcept;

} // namespace Project2

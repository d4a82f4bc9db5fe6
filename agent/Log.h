// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

namespace Project2::Agent {

// One line on standard error each: the journal takes it from there when the agent runs as a
// service (with its priority, read from the sd-daemon prefix), a terminal shows it plainly.
enum class LogLevel { Error = 3, Warning = 4, Notice = 5, Info = 6 };
void Log(LogLevel level, std::string_view text);

} // namespace Project2::Agent

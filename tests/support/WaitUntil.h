// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>

namespace Project2::Test {

// Polls `condition` until it holds or `timeout` has passed; returns the last result. Tests wait
// for a state, never for a fixed time that passes by luck.
bool waitUntil(const std::function<bool()> &condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5),
               std::chrono::milliseconds poll = std::chrono::milliseconds(2));

} // namespace Project2::Test

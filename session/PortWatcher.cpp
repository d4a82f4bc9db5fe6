// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/PortWatcher.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace Project2 {

namespace {

using std::chrono::milliseconds;

// Picks the wait before the next reconnection attempt from one of two rising tables, and judges by
// a port's file name whether that name may pass to another adapter.
constexpr std::array<milliseconds, 4> SerialBackoff{milliseconds(250), milliseconds(500),
                                                    milliseconds(1000), milliseconds(2000)};
constexpr std::array<milliseconds, 6> NetworkBackoff{milliseconds(250),  milliseconds(500),
                                                     milliseconds(1000), milliseconds(2000),
                                                     milliseconds(4000), milliseconds(5000)};

template <std::size_t N>
milliseconds step(const std::array<milliseconds, N> &steps, int failedAttempts)
{
    // Failure counts start at 1, indexes at 0. Past the end the last wait repeats: a fifth serial
    // failure gives index 4, held to 3, so 2000 ms.
    const auto index = static_cast<std::size_t>(std::max(failedAttempts, 1) - 1);
    return steps[std::min(index, N - 1)];
}

} // namespace

milliseconds ReconnectBackoff(int failedAttempts, bool network)
{
    if (failedAttempts <= 0)
        return milliseconds(0);
    return network ? step(NetworkBackoff, failedAttempts) : step(SerialBackoff, failedAttempts);
}

bool PortNameMayChange(const std::string &path)
{
    // The path is not resolved, so a symbolic link is judged by its own name, not its target's.
    const std::string name = std::filesystem::path(path).filename().string();
    return name.starts_with("ttyUSB") || name.starts_with("ttyACM");
}

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace Project2 {
class ListComboBox;
class MyForm;
} // namespace Project2

namespace Project2::Bench {

// Runs the event loop until `condition` holds or the timeout passes, without spinning: it
// looks again every `step`.
bool runUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout,
              std::chrono::milliseconds step = std::chrono::milliseconds(5));

// Runs the event loop for `duration`, idle between events.
void runFor(std::chrono::milliseconds duration);

// Picks an item of a list the way the user does: opens the list, chooses, closes it, and waits
// for the window's list-closed handler.
void chooseInList(ListComboBox *box, const QString &item);

// As the user does: the simulator's port and the rate in the connection panel, then the
// connect button; returns once the first exchange pass has succeeded. Throws otherwise.
void connectWindow(MyForm &window, const QString &port, int baud);

} // namespace Project2::Bench

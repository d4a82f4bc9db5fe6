// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace Project2 {

// The size a tool window opens at: the size it would like, cut down to the screen's free area
// with room left for the window's frame and title, so that no part opens off-screen.
QSize toolWindowSize(QSize wanted, QRect available);
// Resizes `window` so, on the screen it is (or will be) shown on.
void fitToolWindow(QWidget &window, QSize wanted);

} // namespace Project2

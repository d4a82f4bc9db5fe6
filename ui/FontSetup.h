// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

class QWidget;

namespace Project2::FontSetup {

// The form is drawn in pixels, its fonts were chosen in points at 96 dots per inch.
constexpr int DesignDpi = 96;

// Makes the two families of the form available: Tahoma from the Wine font files when they are
// installed, and Liberation Sans (metric-compatible) wherever Microsoft Sans Serif is asked for.
// Safe to call more than once.
void installFonts();

// The pixel size of a design point size: 8 -> 11, 9 -> 12, 10 -> 13, 11 -> 15, 16 -> 21.
int pixelSizeFor(qreal points);

// Turns every point size set on `root` and its children into the pixel size it stands for, so
// that the fixed layout fits whatever the desktop's DPI setting is. Parents come first, so a
// child that merely inherits its size keeps inheriting it.
void usePixelSizes(QWidget *root);

} // namespace Project2::FontSetup

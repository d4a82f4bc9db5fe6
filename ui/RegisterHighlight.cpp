// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/RegisterHighlight.h"

namespace Project2 {

// Holds one inclusive register range and its flag; a single cell becomes a range of one, so
// register 7 gives 7..7.
void RegisterHighlight::Highlight(const VexoDataClass &cell)
{
    Highlight(cell, cell);
}

void RegisterHighlight::Highlight(const VexoDataClass &first, const VexoDataClass &last)
{
    iHighlighStartAdr = first.GetAddress();
    iHighlighEndAdr = last.GetAddress();
    bHighlighting = true;
}

void RegisterHighlight::UnHighlight()
{
    // The flag decides, because 0..0 could also mean register 0.
    bHighlighting = false;
    iHighlighStartAdr = 0;
    iHighlighEndAdr = 0;
}

} // namespace Project2

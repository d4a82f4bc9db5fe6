// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/VexoDataClass.h"

#include <cstdint>

namespace Project2 {

// The registers of the control under the pointer, which the register dump highlights. The
// window's own and used on its UI thread only: a link shared by several users cannot hold one
// window's hover.
class RegisterHighlight
{
public:
    // The range first..last inclusive, by register number; callers pass the lower one first.
    void Highlight(const VexoDataClass &cell);
    void Highlight(const VexoDataClass &first, const VexoDataClass &last);
    void UnHighlight();

    bool bHighlighting = false;
    std::uint16_t iHighlighStartAdr = 0;
    std::uint16_t iHighlighEndAdr = 0;
};

} // namespace Project2

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace Project2 {

// The status line knows two colours only: black for news, red for trouble. The window maps them
// to its own palette; the link stays free of any toolkit.
enum class StatusColor : std::uint8_t { Black, Red };

// A status text with its colour. They are always published and read as one, so the status line
// never shows a success text in red or an error text in black.
struct LinkStatus
{
    std::string text;
    StatusColor color = StatusColor::Black;

    bool operator==(const LinkStatus &) const = default;
};

} // namespace Project2

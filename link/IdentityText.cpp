// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/IdentityText.h"

#include <cstdint>

namespace Project2 {

namespace {

// Turns device registers into UTF-8 text, splitting each into its low and then its high byte and
// widening every byte on its own until a zero byte or the character limit.
void appendLatin1AsUtf8(std::string &out, std::uint8_t byte)
{
    if (byte < 0x80) {
        out.push_back(static_cast<char>(byte));
        return;
    }
    // 0xE9 becomes 0xC3 0xA9.
    out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
    out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
}

} // namespace

std::string DecodeIdentityText(std::span<const int> registers, std::size_t maxChars)
{
    std::string text;
    // Counted apart from text.size(), because one character may take two bytes.
    std::size_t chars = 0;
    for (const int reg : registers) {
        const auto word = static_cast<std::uint16_t>(reg);
        for (const auto byte :
             {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)}) {
            if (byte == 0 || chars == maxChars)
                return text;
            appendLatin1AsUtf8(text, byte);
            ++chars;
        }
    }
    return text;
}

} // namespace Project2

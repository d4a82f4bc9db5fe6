// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/PrintableText.h"

#include <cstdint>
#include <cstdio>

namespace Project2::Cli {

namespace {

// Rewrites text so that a terminal shows it instead of obeying it. PrintableText walks the input
// from the front, treating ASCII bytes singly and asking utf8Sequence about the others; what may
// not pass as it is goes through appendEscape.
void appendEscape(std::string &out, const char *format, unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

// The length of the well-formed UTF-8 sequence at the start of `s` (shortest form, no surrogates,
// at most U+10FFFF) and its code point; 0 when there is none.
std::size_t utf8Sequence(std::string_view s, char32_t &codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    // The text must not be empty, since its first byte is read unchecked.
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t min = 0;
    // C0 and C1 are left out because they could only spell values below 0x80 in an overlong form.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each byte adds six bits: for D0 96 the lead leaves 0x10, and 0x10 << 6 | 0x16 gives
        // 0x416.
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // Catches what the lead byte lets through: E0 80 80 yields 0, below 0x800, and ED A0 80 yields
    // the surrogate 0xD800.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string PrintableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<std::uint8_t>(text.front());
        if (lead < 0x80) {
            if (lead == '\\')
                out += "\\\\";
            else if (lead < 0x20 || lead == 0x7F)
                appendEscape(out, "\\x%02x", lead);
            else
                out.push_back(static_cast<char>(lead));
            text.remove_prefix(1);
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = utf8Sequence(text, codePoint);
        if (length == 0) {
            appendEscape(out, "\\x%02x", lead);
            // Just one byte is dropped, so a valid character right after a stray byte is still
            // recognised.
            text.remove_prefix(1);
        } else {
            if (codePoint <= 0x9F)
                appendEscape(out, "\\u%04x", static_cast<unsigned>(codePoint));
            else
                out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

std::string BallastCount(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " ballast" : " ballasts");
}

} // namespace Project2::Cli

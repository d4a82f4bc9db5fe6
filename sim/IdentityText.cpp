// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/IdentityText.h"

#include <vector>

namespace Project2::Sim {

namespace {

// UTF-8 to ISO 8859-1 bytes; nullopt for code points above U+00FF or broken sequences.
std::optional<std::vector<std::uint8_t>> toLatin1(std::string_view utf8)
{
    // Works through the input byte by byte and gives up at the first sequence that has no
    // single-byte form.
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(utf8[i]);
        if (c < 0x80) {
            // Plain ASCII has the same value in both encodings.
            out.push_back(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size() &&
                   (static_cast<std::uint8_t>(utf8[i + 1]) & 0xC0) == 0x80) {
            // The lead byte supplies the top two bits and the continuation byte the low six: C3 A9
            // gives 0xC0 | 0x29 = 0xE9.
            out.push_back(static_cast<std::uint8_t>(
                ((c & 0x03) << 6) | (static_cast<std::uint8_t>(utf8[i + 1]) & 0x3F)));
            // Steps over the continuation byte, which would be rejected as a broken sequence if
            // read on its own.
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

std::optional<std::string> encodeIdentityText(std::string_view utf8,
                                              std::span<std::uint16_t> registers)
{
    const auto bytes = toLatin1(utf8);
    if (!bytes)
        return "only ISO 8859-1 characters can be stored";
    // Length is counted after conversion, so a two-byte UTF-8 character takes one place. A text
    // that fills every place is accepted.
    const std::size_t capacity = registers.size() * 2;
    if (bytes->size() > capacity)
        return "text longer than " + std::to_string(capacity) + " characters";
    for (const auto b : *bytes)
        if (b == 0)
            return "a zero byte would end the text";

    // Visits every register, so old contents past the text are cleared. For "ABC" in three
    // registers the result is 0x4241, 0x0043, 0.
    for (std::size_t r = 0; r < registers.size(); ++r) {
        const std::size_t lo = 2 * r;
        const std::uint16_t low = lo < bytes->size() ? (*bytes)[lo] : 0;
        const std::uint16_t high = lo + 1 < bytes->size() ? (*bytes)[lo + 1] : 0;
        registers[r] = static_cast<std::uint16_t>(low | (high << 8));
    }
    return std::nullopt;
}

} // namespace Project2::Sim

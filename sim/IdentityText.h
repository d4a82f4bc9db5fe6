// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Project2::Sim {

// Stores a text the way the ballast keeps its type name and firmware version: two characters
// per register, low byte first, a zero byte after the last character when there is room, the
// rest zero. Characters are ISO 8859-1; the input is UTF-8.
//
// Returns an error message, and leaves the registers alone, when the text does not fit (two
// characters per register) or has a character outside ISO 8859-1 or a zero byte.
std::optional<std::string> encodeIdentityText(std::string_view utf8,
                                              std::span<std::uint16_t> registers);

} // namespace Project2::Sim

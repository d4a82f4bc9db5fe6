// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace Project2 {

// The ballast keeps its type name and firmware version as 8-bit text, two characters per
// register, low byte first, ended by the first zero byte. Bytes are ISO 8859-1; the result is
// UTF-8, at most maxChars characters. Each register is taken as its low 16 bits.
std::string DecodeIdentityText(std::span<const int> registers, std::size_t maxChars);

} // namespace Project2

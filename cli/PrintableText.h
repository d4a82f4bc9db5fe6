// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Project2::Cli {

// Text from a ballast or a file, made safe for a terminal: control characters (C0, DEL and the
// C1 range, which terminals take for escape sequences) become \xNN or \uNNNN, a byte that is not
// UTF-8 becomes \xNN and the backslash itself \\, so what is printed can always be told apart
// from what the device sent. Everything else, Cyrillic included, passes unchanged.
std::string PrintableText(std::string_view text);

// "1 ballast", "12 ballasts".
std::string BallastCount(std::size_t n);

} // namespace Project2::Cli

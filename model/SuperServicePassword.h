// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

namespace Project2 {

// Whether `text` (UTF-8) is the super-service password: the whole text, exact and
// case-sensitive. The program holds only a salted, deliberately slow hash of the build setting
// (argon2id, made at build time), so the password cannot be read out of the binary nor found
// from a dictionary at the speed of a plain digest. The price is that each check takes a good
// part of a second and 64 MiB: a caller that checks the same text again and again (the window's
// refresh) remembers the answer for that text.
//
// This guards against a slip of the hand, not against an attacker on the line: the access codes
// themselves travel in clear (README, "Service mode and the access codes").
bool IsSuperServicePassword(std::string_view text);

} // namespace Project2

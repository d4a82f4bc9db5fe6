// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/IdentityText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

using Project2::DecodeIdentityText;

namespace {

struct IdentityCase
{
    // GoogleTest finds this by argument-dependent lookup and prints the row's description in place
    // of a raw dump of the object's bytes.
    friend void PrintTo(const IdentityCase &c, std::ostream *out) { *out << c.what; }

    const char *what;
    std::vector<int> registers;
    // Counts characters, not registers or bytes of the result: one register carries two
    // characters.
    std::size_t maxChars;
    std::string expected;
};

std::vector<int> repeated(int word, std::size_t count)
{
    // The parentheses matter: they ask for count copies of word, whereas braces would select the
    // list constructor.
    return std::vector<int>(count, word);
}

std::string times(const std::string &piece, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += piece;
    return s;
}

class IdentityTextTest : public testing::TestWithParam<IdentityCase>
{
};

TEST_P(IdentityTextTest, Decodes)
{
    const IdentityCase &c = GetParam();
    EXPECT_EQ(DecodeIdentityText(c.registers, c.maxChars), c.expected) << c.what;
}

// Worked rows: 0x4241 gives A (0x41) then B, and 0x0043 gives C before its zero high byte ends the
// text, so 0x4545 is not used. 0xE9C4 gives C4 then E9, each becoming two bytes of UTF-8. 17
// registers hold 34 characters, cut to 32. In the last row 0x14241 counts as 0x4241, and the
// negative value has 16 zero low bits, so it ends the text.
INSTANTIATE_TEST_SUITE_P(
    Table, IdentityTextTest,
    testing::Values(
        IdentityCase{"low byte first, zero low byte ends", {0x4241, 0x0043, 0x4545}, 32, "ABC"},
        IdentityCase{"zero high byte ends before later registers", {0x0041, 0x4443}, 32, "A"},
        IdentityCase{"empty text", {0x0000, 0x4241}, 32, ""},
        IdentityCase{"full name without a zero", repeated(0x5A59, 16), 32, times("YZ", 16)},
        IdentityCase{"full version without a zero", repeated(0x3231, 20), 40, times("12", 20)},
        IdentityCase{"more registers than the text may hold", repeated(0x4141, 17), 32,
                     std::string(32, 'A')},
        IdentityCase{
            "bytes above 0x7F are Latin-1", {0xE9C4, 0x00FF}, 32, "\xC3\x84\xC3\xA9\xC3\xBF"},
        IdentityCase{"only the low 16 bits of a value count", {0x14241, -1 & ~0xFFFF}, 32, "AB"}));

TEST(IdentityText, LatinOneLengthCountsCharactersNotBytes)
{
    // 32 characters of 0xE9 are 64 bytes of UTF-8; the limit is on characters.
    const std::string text = DecodeIdentityText(repeated(0xE9E9, 16), 32);
    EXPECT_EQ(text.size(), 64u);
}

} // namespace

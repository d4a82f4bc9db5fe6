// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Text from a ballast or a file on the terminal: control characters and broken UTF-8 become
// visible escapes, readable text passes as it is.
#include "cli/PrintableText.h"

#include <gtest/gtest.h>

namespace Project2::Cli {
namespace {

TEST(CliPrintableText, ControlsAndBrokenUtf8BecomeEscapesReadableTextPasses)
{
    const struct
    {
        std::string in, out;
    } cases[] = {
        {"VEXO-450 v1.2", "VEXO-450 v1.2"},
        {"Балласт №3", "Балласт №3"},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"\t\n\r\x7f", "\\x09\\x0a\\x0d\\x7f"},
        {"C:\\x1b", "C:\\\\x1b"}, // a backslash cannot fake an escape
        {"\xc2\x9b"
         "31m",
         "\\u009b31m"},           // C1 control (CSI) in UTF-8
        {"\xc2\xa0", "\xc2\xa0"}, // the first character after C1 is text
        {"\xff", "\\xff"},
        {"\xd0", "\\xd0"},                            // cut off at the end
        {"\xc0\xaf", "\\xc0\\xaf"},                   // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // beyond U+10FFFF
        {"\xf0\x9f\x92\xa1", "\xf0\x9f\x92\xa1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PrintableText(c.in), c.out) << c.in;
}

TEST(CliCounts, OneBallastIsNoBallasts)
{
    EXPECT_EQ(BallastCount(0), "0 ballasts");
    EXPECT_EQ(BallastCount(1), "1 ballast");
    EXPECT_EQ(BallastCount(12), "12 ballasts");
}

} // namespace
} // namespace Project2::Cli

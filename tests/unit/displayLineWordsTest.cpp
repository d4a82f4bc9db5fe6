// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/LineWords.h"

#include <gtest/gtest.h>

using namespace Project2;

// The form's About facts and the report's line and settings pages all say the parity this way.
TEST(LineWords, ParityInTheWindowsWords)
{
    const std::pair<SerialParity, const char *> cases[] = {
        {SerialParity::None, "нет"}, {SerialParity::Even, "четн."}, {SerialParity::Odd, "нечетн."}};
    for (const auto &[parity, word] : cases)
        EXPECT_EQ(LineWords::parity(parity), QString::fromUtf8(word)) << word;
}

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the save sequence makes of the ballast's four line registers: the line it follows, or why
// it cannot follow one.
#include "link/SaveSequence.h"

#include <gtest/gtest.h>

using namespace Project2;
using Refusal = SaveOutcome::Refusal;

TEST(SaveSequenceLine, OnlyACompleteLineWithAnAddressCanBeFollowed)
{
    const struct
    {
        std::uint16_t registers[4]; // address, rate, parity and stop-bits codes
        Refusal expected;
    } cases[] = {
        {{12, 5, 2, 1}, Refusal::None},         {{247, 10, 0, 0}, Refusal::None},
        {{0, 3, 0, 0}, Refusal::AddressZero},   {{248, 3, 0, 0}, Refusal::AddressZero},
        {{12, 11, 0, 0}, Refusal::UnknownCode}, {{12, 3, 3, 0}, Refusal::UnknownCode},
        {{12, 3, 0, 2}, Refusal::UnknownCode},  {{12, 0xFFFF, 0, 0}, Refusal::UnknownCode},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.registers[0] << " " << c.registers[1] << " "
                                        << c.registers[2] << " " << c.registers[3]);
        Endpoint line{"/dev/ttyUSB0"};
        EXPECT_EQ(SaveSequence::DecodeLine(c.registers, line), c.expected);
    }
}

TEST(SaveSequenceLine, CodesDecodeThroughTheModelsTables)
{
    Endpoint line{"/dev/ttyUSB0"};
    const std::uint16_t registers[4] = {12, *codeFromBaud(19200), codeFromParity(SerialParity::Odd),
                                        codeFromStopBits(SerialStopBits::Two)};
    ASSERT_EQ(SaveSequence::DecodeLine(registers, line), Refusal::None);
    EXPECT_EQ(line.address, 12);
    EXPECT_EQ(line.line(), (LineSettings{19200, SerialParity::Odd, SerialStopBits::Two}));
    EXPECT_EQ(line.port, "/dev/ttyUSB0");
    // A code that names nothing keeps the connection's own setting there.
    const std::uint16_t unknownRate[4] = {7, 99, 0, 0};
    EXPECT_EQ(SaveSequence::DecodeLine(unknownRate, line), Refusal::UnknownCode);
    EXPECT_EQ(line.baud, 19200);
    EXPECT_EQ(line.address, 7);
}

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-sim's command line: what each option sets, and a clear refusal of what it cannot take.
#include "sim/Options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Project2::Sim {
namespace {

using testing::HasSubstr;

TEST(SimOptions, DefaultsAreTheFactoryLine)
{
    const auto parsed = parseOptions({"--pty", "/tmp/p"});
    // Stops here on a refusal, because the next line dereferences the optional. The parser's error
    // text is printed with the failure.
    ASSERT_TRUE(parsed.options) << parsed.error;
    const Options &o = *parsed.options;
    EXPECT_EQ(o.ptyLink, "/tmp/p");
    EXPECT_EQ(o.line.address, 100);
    EXPECT_EQ(o.line.baud, 9600);
    // Ten bits is what one start bit, eight data bits and one stop bit add up to.
    EXPECT_EQ(o.line.bitsPerCharacter(), 10);
    EXPECT_FALSE(o.lineTiming);
    EXPECT_EQ(o.speed, 1);
}

TEST(SimOptions, EveryOptionInBothSpellings)
{
    // Mixes the joined form (--baud=115200) with the two-argument form (--address 12), and puts
    // spaces inside values to show that a value is not split at them.
    const auto parsed = parseOptions({"--port=/dev/ttyUSB0",
                                      "--address",
                                      "12",
                                      "--baud=115200",
                                      "--parity",
                                      "even",
                                      "--stop-bits=2",
                                      "--line-timing",
                                      "--char-bits",
                                      "11",
                                      "--speed=2.5",
                                      "--seed",
                                      "7",
                                      "--no-jitter",
                                      "--name=Ballast A",
                                      "--firmware",
                                      "fw 1",
                                      "--script",
                                      "a.txt",
                                      "--fault",
                                      "crc 0.1",
                                      "--exec=state 7"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const Options &o = *parsed.options;
    EXPECT_EQ(o.portDevice, "/dev/ttyUSB0");
    EXPECT_EQ(o.line.address, 12);
    EXPECT_EQ(o.line.baud, 115200);
    EXPECT_EQ(o.line.parity, SerialParity::Even);
    EXPECT_EQ(o.line.stopBits, SerialStopBits::Two);
    // Even parity with two stop bits would add up to 1 + 8 + 1 + 2 = 12. An explicit --char-bits
    // replaces that sum instead of being checked against it.
    EXPECT_EQ(o.line.bitsPerCharacter(), 11) << "given, not 12";
    EXPECT_TRUE(o.lineTiming);
    // 2.5 has an exact binary form, so plain equality holds here. A value such as 0.1 would need a
    // tolerance.
    EXPECT_EQ(o.speed, 2.5);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_FALSE(o.jitter);
    EXPECT_EQ(o.typeName, "Ballast A");
    EXPECT_EQ(o.firmware, "fw 1");
    EXPECT_EQ(o.scripts, std::vector<std::string>{"a.txt"});
    // --fault is shorthand: its value gets "fault " put in front and joins the --exec lines in one
    // list, in the order given on the command line.
    EXPECT_EQ(o.commands, (std::vector<std::string>{"fault crc 0.1", "state 7"}));
}

TEST(SimOptions, RefusalsSayWhatIsWrong)
{
    // Each row pairs the arguments with a fragment of the expected message, so the rest of the
    // wording may change freely. Rows other than the line-choice and missing-value ones include a
    // valid --pty, so that the refusal comes from the option under test. 248 is the first address
    // above the range.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{}, "exactly one of --pty"},
        {{"--pty", "a", "--port", "b"}, "exactly one of --pty"},
        {{"--pty", "a", "--baud", "250000"}, "--baud must be one of"},
        {{"--pty", "a", "--address", "248"}, "--address must be 1..247"},
        {{"--pty", "a", "--stop-bits", "3"}, "--stop-bits must be 1 or 2"},
        {{"--pty", "a", "--speed", "0"}, "--speed must be"},
        {{"--pty", "a", "--char-bits", "9"}, "--char-bits must be"},
        {{"--pty", "a", "--line-timing=yes"}, "takes no value"},
        {{"--pty"}, "--pty needs a value"},
        {{"--pty", "a", "--verbose"}, "unknown option --verbose"},
    };
    for (const auto &[args, message] : cases) {
        const auto parsed = parseOptions(args);
        // A refusal leaves the options empty and fills the error. EXPECT rather than ASSERT lets
        // the remaining rows run after a failure.
        EXPECT_FALSE(parsed.options) << message;
        EXPECT_THAT(parsed.error, HasSubstr(message));
    }
    EXPECT_TRUE(parseOptions({"--help"}).options) << "no line needed for --help";
}

} // namespace
} // namespace Project2::Sim

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli's command line: line options before the command, the command's words after it, and
// a clear message for each mistake.
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace Project2::Cli {
namespace {

// Line options end at the command word. Everything after it belongs to the command, even a word
// spelled like a line option.
TEST(CliCommandLine, LineOptionsThenCommandThenItsOwnWords)
{
    // Values come both as a separate word (--port) and after an equals sign (--baud=). The second
    // --baud stands after restore, so it must land in commandWords and leave the line at 19200.
    const CommandLine c = ParseCommandLine({"--port", "/dev/ttyUSB0", "--baud=19200", "--parity",
                                            "even", "--stop-bits", "2", "--address", "12",
                                            "restore", "a.json", "--save", "--baud", "1"});
    // Stops the test on a failed parse, since c.command is dereferenced below.
    ASSERT_EQ(c.request, CommandLine::Request::Run) << c.error;
    EXPECT_EQ(c.line.port, "/dev/ttyUSB0");
    EXPECT_EQ(c.line.baud, 19200);
    EXPECT_EQ(c.line.parity, SerialParity::Even);
    EXPECT_EQ(c.line.stopBits, SerialStopBits::Two);
    EXPECT_EQ(c.line.address, 12);
    EXPECT_STREQ(c.command->name, "restore");
    EXPECT_EQ(c.commandWords, (std::vector<std::string>{"a.json", "--save", "--baud", "1"}));
    // 8E2 reads as 8 data bits, even parity and 2 stop bits, so the text must agree with the
    // parity and stop bits parsed above.
    EXPECT_EQ(DescribeLine(c.line), "19200 8E2 address 12");
}

TEST(CliCommandLine, EachMistakeHasItsMessage)
{
    struct Case
    {
        std::vector<std::string> words;
        const char *error;
    };
    // Each row holds one mistake and is otherwise usable as far as it goes, so the expected
    // message can come from that mistake alone. The wording is matched in full, including the list
    // of baud rates.
    const Case cases[] = {
        {{"--port", "p"}, "no command given (see vexo-cli --help)"},
        {{"read"}, "--port PATH is needed"},
        {{"--port", "p", "fly"}, "unknown command 'fly' (see vexo-cli --help)"},
        {{"--port", "p", "--baud", "9601", "read"},
         "--baud must be one of 1200 2400 4800 9600 "
         "14400 19200 28800 38400 57600 76800 115200"},
        {{"--port", "p", "--address", "0", "read"}, "--address must be 1..247"},
        {{"--port", "p", "--parity", "mark", "read"}, "--parity must be none, even or odd"},
        {{"--port", "p", "--stop-bits", "3", "read"}, "--stop-bits must be 1 or 2"},
        {{"--port", "p", "--colour", "red", "read"}, "unexpected '--colour'"},
        {{"--port"}, "--port needs a value"},
    };
    for (const Case &c : cases) {
        const CommandLine parsed = ParseCommandLine(c.words);
        EXPECT_EQ(parsed.request, CommandLine::Request::Error) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
    // Help wins even behind a complete command, and it needs no command: --port p alone is an
    // error in the table, but --port p --help is not.
    EXPECT_EQ(ParseCommandLine({"--port", "p", "read", "--help"}).request,
              CommandLine::Request::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}).request, CommandLine::Request::Version);
    EXPECT_EQ(ParseCommandLine({"--port", "p", "--help"}).request, CommandLine::Request::Help);
}

TEST(CliCommandLine, IntegersAreDecimalOrHex)
{
    // A leading zero does not mean octal, which would give 8 here. Hex needs its 0x prefix: 0x1F
    // is 16 + 15 = 31.
    EXPECT_EQ(ParseInteger("010", 0, 100), 10);
    EXPECT_EQ(ParseInteger("0x1F", 0, 100), 31);
    EXPECT_EQ(ParseInteger("-5", -20, 20), -5);
    // A number followed by other characters is refused whole, not cut to 5. Empty text and a value
    // past the upper limit also give no value, rather than zero or the nearest limit.
    EXPECT_EQ(ParseInteger("5x", 0, 100), std::nullopt);
    EXPECT_EQ(ParseInteger("", 0, 100), std::nullopt);
    EXPECT_EQ(ParseInteger("101", 0, 100), std::nullopt);
}

} // namespace
} // namespace Project2::Cli

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-sim's command line: what each option sets, and a clear refusal of what it cannot take.
#include "sim/BallastLine.h"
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

TEST(SimOptions, AddressListsPutABallastAtEachAddressInTheOrderGiven)
{
    using A = std::vector<std::uint8_t>;
    const std::vector<std::pair<std::string, A>> good{
        {"100", {100}},       {"1-4", {1, 2, 3, 4}},
        {"1,3,7", {1, 3, 7}}, {"9,1-3,12-13", {9, 1, 2, 3, 12, 13}},
        {"247-247", {247}},   {"0x10", {16}},
    };
    for (const auto &[text, addresses] : good) {
        const auto parsed = parseOptions({"--pty", "p", "--address", text});
        ASSERT_TRUE(parsed.options) << text << ": " << parsed.error;
        EXPECT_EQ(parsed.options->addresses, addresses) << text;
        EXPECT_EQ(parsed.options->line.address, addresses.front()) << text;
        std::string error;
        EXPECT_EQ(parseAddressList(formatAddressList(addresses), error), addresses) << text;
    }
    EXPECT_EQ(formatAddressList({9, 1, 2, 3, 12, 13, 5}), "9,1-3,12-13,5");

    const std::vector<std::pair<std::string, std::string>> bad{
        {"0", "'0' is no address"},
        {"1-248", "'1-248' is no address"},
        {"5-3", "the range 5-3 runs backwards"},
        {"1-3,2", "address 2 is listed twice"},
        {"1,", "'' is no address"},
        {"", "'' is no address"},
        {"1-", "'1-' is no address"},
        {"-3", "'-3' is no address"},
        {"a-b", "'a-b' is no address"},
    };
    for (const auto &[text, message] : bad) {
        const auto parsed = parseOptions({"--pty", "p", "--address", text});
        ASSERT_FALSE(parsed.options) << text;
        EXPECT_THAT(parsed.error, HasSubstr("--address must be 1..247")) << text;
        EXPECT_THAT(parsed.error, HasSubstr(message)) << text;
    }
}

TEST(SimOptions, PlantIsTwelveBallastsUnlessAListSaysOtherwise)
{
    auto addresses = [](std::vector<std::string> args) {
        args.insert(args.begin(), {"--pty", "p"});
        const auto parsed = parseOptions(args);
        EXPECT_TRUE(parsed.options) << parsed.error;
        return parsed.options ? parsed.options->addresses : std::vector<std::uint8_t>{};
    };
    EXPECT_EQ(addresses({}), std::vector<std::uint8_t>{100});
    EXPECT_EQ(addresses({"--plant"}),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(addresses({"--address", "20-23", "--plant"}),
              (std::vector<std::uint8_t>{20, 21, 22, 23}));
    EXPECT_EQ(addresses({"--plant", "--address", "5"}), std::vector<std::uint8_t>{5});
}

TEST(SimOptions, FaultAndLampOptionsKeepTheBallastInFront)
{
    const auto parsed = parseOptions({"--pty", "p", "--fault", "@3 crc 0.1", "--lamp",
                                      "no-ignition", "--lamp", "@12 worn 70", "--fault", "@"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->commands,
              (std::vector<std::string>{"@3 fault crc 0.1", "lamp no-ignition", "@12 lamp worn 70",
                                        "fault @"}));
}

} // namespace
} // namespace Project2::Sim

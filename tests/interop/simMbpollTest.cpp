// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-sim against a Modbus master we did not write: mbpoll (libmodbus).
#include "link/IdentityText.h"
#include "tests/support/ChildRun.h"
#include "tests/support/SimProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <regex>
#include <utility>

namespace Project2::Test {
namespace {

using testing::HasSubstr;

// Checks the simulator from outside: each test runs mbpoll on the simulator's port and compares
// the result with expected values or with what the simulator's own command channel reports. The
// two routes cross over, as a value set by command is read over Modbus and one written over Modbus
// is read back by command. Where the output is parsed, the exit status is asserted first, so a
// failed run shows mbpoll's message and not just a wrong count.
ChildResult runProgram(std::vector<std::string> args)
{
    return runChild(std::move(args), std::chrono::seconds(20));
}

// The values of "[n]: value" lines, in order.
std::vector<int> polledValues(const std::string &output)
{
    // Group 1, the register number, is dropped and group 2 is kept: "[0]: 231" gives 231. Other
    // lines of mbpoll's output do not match and are passed over.
    static const std::regex line(R"(\[(\d+)\]:\s+(-?\d+))");
    std::vector<int> values;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
         it != std::sregex_iterator(); ++it)
        values.push_back(std::stoi((*it)[2]));
    return values;
}

class SimWithMbpoll : public testing::Test
{
protected:
    // mbpoll -m rtu -a 100 -b 9600 -P none -0 -1 -o 1 -t TYPE -r START [-c COUNT] LINK [VALUE]
    ChildResult mbpoll(const std::string &type, int start, int count, std::optional<int> value = {})
    {
        // With -0 the start counts from 0, so START 1 is the register the simulator logs as 40002.
        // With -1 mbpoll polls once; without it, a read would repeat until the time limit kills
        // it.
        std::vector<std::string> args{"mbpoll",
                                      "-m",
                                      "rtu",
                                      "-a",
                                      "100",
                                      "-b",
                                      "9600",
                                      "-P",
                                      "none",
                                      "-0",
                                      "-1",
                                      "-o",
                                      "1",
                                      "-t",
                                      type,
                                      "-r",
                                      std::to_string(start)};
        if (count > 1) {
            args.push_back("-c");
            args.push_back(std::to_string(count));
        }
        // The value must come last: mbpoll takes a number after the device as data to write, so
        // its presence alone turns the run from a read into a write.
        args.push_back(sim.path());
        if (value)
            args.push_back(std::to_string(*value));
        return runProgram(args);
    }

    // GoogleTest builds a new fixture for each test, so a name or value set in one is not carried
    // into the next.
    SimProcess sim{{"--no-jitter"}};
};

TEST_F(SimWithMbpoll, ReadsBothBlocksWithBelievableValues)
{
    // 30001 is input register 0, so the value must come back as in[0] below.
    ASSERT_EQ(sim.command("set 30001 231"), "ok");
    const ChildResult input = mbpoll("3", 0, 42);
    ASSERT_EQ(input.status, 0) << input.output;
    const auto in = polledValues(input.output);
    ASSERT_EQ(in.size(), 42u) << input.output;
    EXPECT_EQ(in[0], 231) << "mains voltage";
    EXPECT_LE(in[6], 15) << "a state code";
    EXPECT_EQ(in[40], 100) << "level used for stabilisation";

    const ChildResult hold = mbpoll("4", 0, 46);
    ASSERT_EQ(hold.status, 0) << hold.output;
    const auto h = polledValues(hold.output);
    ASSERT_EQ(h.size(), 46u) << hold.output;
    EXPECT_EQ(h[19], 100) << "own address";
    EXPECT_EQ(h[20], 3) << "9600 baud";
    EXPECT_EQ(h[23], 450) << "nominal lamp power";
    EXPECT_EQ(h[2], 0) << "register without a meaning";
}

TEST_F(SimWithMbpoll, WritesAHoldingRegisterAndSeesTheRefusalOfALockedOne)
{
    ASSERT_EQ(sim.command("writelog on"), "ok");
    const ChildResult write = mbpoll("4", 1, 1, 80);
    ASSERT_EQ(write.status, 0) << write.output;
    EXPECT_EQ(sim.command("get OnLineSetPower_Prc"), "ok 80");
    // Exactly one write of the value 80 may be in the log.
    EXPECT_EQ(sim.command("writes"), "ok W 40002 80");

    // Register 23 is the nominal lamp power, read as 450 above. The refusal must reach mbpoll and
    // the register must also keep its value.
    const ChildResult locked = mbpoll("4", 23, 1, 500);
    EXPECT_NE(locked.status, 0);
    EXPECT_THAT(locked.output, HasSubstr("Illegal function"));
    EXPECT_EQ(sim.command("get NominalLampPower_Wt"), "ok 450");
}

TEST_F(SimWithMbpoll, IdentityTextsReadAsTheToolDecodesThem)
{
    ASSERT_EQ(sim.command("name VEXO-UV 250"), "ok");
    // Sixteen registers of two bytes each make the 32 passed to the decoder.
    const ChildResult run = mbpoll("3", 64, 16);
    ASSERT_EQ(run.status, 0) << run.output;
    const auto regs = polledValues(run.output);
    EXPECT_EQ(DecodeIdentityText(regs, 32), "VEXO-UV 250");
}

} // namespace
} // namespace Project2::Test

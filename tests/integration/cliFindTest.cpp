// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli find and -v as a program against vexo-sim --strict-line.
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildRun.h"
#include "tests/support/SimProcess.h"

#include <gtest/gtest.h>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;

TEST(CliFind, PrintsTheOptionsThatReachTheBallastAndEveryFrameWithV)
{
    SimProcess sim({"--strict-line", "--baud", "38400", "--stop-bits", "2", "--name", "UVB-800 X"});
    const ChildResult r = runChild({cliProgram(), "-v", "--port", sim.path(), "find"}, 60s);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("found: --baud 38400 --parity none --stop-bits 2 --address 100  "
                            "(UVB-800 X)"),
              std::string::npos)
        << r.output;
    // -v: the probes as sent, and the answer decoded.
    EXPECT_NE(r.output.find("-> 64 04 00 00 00 01"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("| answer slave 100 fc 04 1 reg:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("| no answer slave 100 fc 04"), std::string::npos) << r.output;
}

TEST(CliFind, CorruptAnswersEndInAdviceAndTheLineExitStatus)
{
    SimProcess sim({"--strict-line", "--baud", "4800", "--fault", "crc 1"});
    const ChildResult r =
        runChild({cliProgram(), "--port", sim.path(), "find", "--factory-address"}, 60s);
    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_NE(r.output.find("something answers but could not be read (4800 8N1"), std::string::npos)
        << r.output;
}

} // namespace
} // namespace Project2::Test

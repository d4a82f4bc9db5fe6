// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The judge of the write tests must itself catch a lost, a stale and a doubled write, or those
// tests pass whatever the link does.
#include "tests/integration/reliabilityWriteLog.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace Project2::Test {
namespace {

struct JudgeCase
{
    const char *name;
    std::vector<PutRecord> puts;
    std::vector<std::uint16_t> log;
    std::size_t lost, outOfOrder, resent;

    friend void PrintTo(const JudgeCase &c, std::ostream *out) { *out << c.name; }
};

class Judge : public testing::TestWithParam<JudgeCase>
{
};

TEST_P(Judge, CountsWhatTheLogShows)
{
    const JudgeCase &c = GetParam();
    WriteLogJudge judge;
    for (const auto &p : c.puts)
        judge.put(p);
    for (const auto v : c.log)
        judge.accepted(v);
    const WriteLogVerdict v = judge.finish();
    EXPECT_EQ(v.lost, c.lost);
    EXPECT_EQ(v.outOfOrder, c.outOfOrder);
    EXPECT_EQ(v.resent, c.resent);
    EXPECT_EQ(v.clean(), c.lost == 0 && c.outOfOrder == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Judge,
    testing::Values(
        JudgeCase{"AllDelivered", {{1, true}, {2, true}, {3, false}}, {1, 2, 3}, 0, 0, 0},
        JudgeCase{"OverwrittenValueMayBeSkipped", {{1, false}, {2, true}}, {2}, 0, 0, 0},
        JudgeCase{"AcknowledgedValueMissing", {{1, true}, {2, true}}, {2}, 1, 0, 0},
        JudgeCase{"LastValueMissing", {{1, true}, {2, false}}, {1}, 1, 0, 0},
        JudgeCase{"StaleValueAfterANewerOne", {{1, false}, {2, true}}, {2, 1}, 0, 1, 0},
        JudgeCase{"SentAgainAfterALostAnswer", {{1, true}, {2, true}}, {1, 1, 2}, 0, 0, 1},
        JudgeCase{"UnknownValue", {{1, true}}, {1, 9}, 0, 1, 0},
        JudgeCase{
            "RepeatingValuesFarApart", {{1, true}, {2, true}, {1, true}}, {1, 2, 1}, 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace Project2::Test

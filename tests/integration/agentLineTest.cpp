// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-agent's requests on its line, on the simulator's own counts: one read a ballast a poll
// for what it publishes, and nothing of the holding block; the ballasts a find came upon kept in
// the state directory and polled at once after a restart, before the find has run again; a
// stop that ends the agent within its stop timeout while its ballasts are silent.
#include "tests/support/BackgroundProcess.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildRun.h"
#include "tests/support/SimProcess.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

long long figure(const std::string &reply, const std::string &name)
{
    const auto at = reply.find(" " + name + "=");
    return at == std::string::npos ? 0 : std::stoll(reply.substr(at + name.size() + 2));
}

struct Metrics
{
    int port = freeLoopbackPort();

    std::string scrape() const
    {
        return runChild({"curl", "-sf", "--max-time", "5",
                         "http://127.0.0.1:" + std::to_string(port) + "/metrics"},
                        10s)
            .output;
    }
    // The value of `family`'s first sample whose labels hold `labels`.
    static std::optional<double> sample(const std::string &text, const std::string &family,
                                        const std::string &labels = "")
    {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with(family + "{"))
                continue;
            const auto space = line.rfind(' ');
            if (line.substr(0, space).find(labels) != std::string::npos)
                return std::stod(line.substr(space + 1));
        }
        return std::nullopt;
    }
    static std::string at(int address) { return "address=\"" + std::to_string(address) + "\""; }
};

TEST(AgentLine, EachBallastIsReadOnceAPollForWhatIsPublished)
{
    SimProcess sim({"--address", "1-3", "--baud", "115200"});
    Metrics metrics;
    BackgroundProcess agent({agentProgram(), "--line", sim.path(), "--baud", "115200",
                             "--addresses", "1-3", "--period", "0.2", "--metrics",
                             "127.0.0.1:" + std::to_string(metrics.port)},
                            sim.directory() + "/agent.log");
    std::string text;
    ASSERT_TRUE(waitUntil(
        [&] { return Metrics::sample(text = metrics.scrape(), "vexo_line_polls_total") >= 20; },
        30s, 100ms))
        << agent.log();
    EXPECT_TRUE(Metrics::sample(text, "vexo_lamp_current_amperes", Metrics::at(2)));
    // The simulator's counts are taken while the agent holds still, between two of its own.
    const auto before = static_cast<long long>(*Metrics::sample(text, "vexo_line_polls_total"));
    agent.signal(SIGSTOP);
    std::vector<std::string> stats;
    for (int a = 1; a <= 3; ++a)
        stats.push_back(sim.command("@" + std::to_string(a) + " stats"));
    agent.signal(SIGCONT);
    const auto after =
        static_cast<long long>(*Metrics::sample(metrics.scrape(), "vexo_line_polls_total"));
    for (const std::string &s : stats) {
        // Its identity is two reads of 04, once; a poll under way may have asked it already.
        EXPECT_GE(figure(s, "fc04"), before + 2) << s;
        EXPECT_LE(figure(s, "fc04"), after + 3) << s;
        EXPECT_EQ(figure(s, "fc03"), 0) << "the holding block is not published: " << s;
    }
    EXPECT_EQ(agent.stop(), 0);
}

TEST(AgentLine, TheBallastsFoundAreKeptAndPolledAtOnceAfterARestart)
{
    SimProcess sim({"--address", "2,5"});
    const std::string state = sim.directory() + "/state";
    ASSERT_EQ(::mkdir(state.c_str(), 0700), 0);
    const auto start = [&](const Metrics &metrics, const std::string &log) {
        // The find's wait at each of the 245 silent addresses makes it last some 13 s.
        return std::make_unique<BackgroundProcess>(
            std::vector<std::string>{agentProgram(), "--line", sim.path(), "--find", "--timeout",
                                     "50", "--period", "0.5", "--metrics",
                                     "127.0.0.1:" + std::to_string(metrics.port)},
            sim.directory() + "/" + log, std::vector<std::string>{"STATE_DIRECTORY=" + state});
    };
    {
        Metrics metrics;
        const auto agent = start(metrics, "first.log");
        ASSERT_TRUE(waitUntil(
            [&] { return agent->log().find("ballasts at 2 5") != std::string::npos; }, 120s, 200ms))
            << agent->log();
        EXPECT_TRUE(waitUntil(
            [&] {
                return Metrics::sample(metrics.scrape(), "vexo_ballast_up", Metrics::at(5)) == 1;
            },
            20s, 100ms));
        EXPECT_EQ(agent->stop(), 0);
    }
    std::ifstream file(state + "/found-port.json");
    const std::string kept((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    EXPECT_THAT(kept, HasSubstr("[2,5]"));

    Metrics metrics;
    const auto again = start(metrics, "again.log");
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::string text = metrics.scrape();
            return Metrics::sample(text, "vexo_ballast_up", Metrics::at(2)) == 1 &&
                   Metrics::sample(text, "vexo_ballast_up", Metrics::at(5)) == 1;
        },
        20s, 100ms))
        << again->log();
    EXPECT_THAT(again->log(), HasSubstr("polling the ballasts found before at 2 5"));
    EXPECT_EQ(again->log().find("ballasts at 2 5"), std::string::npos)
        << "polled before the find has run again";
    EXPECT_TRUE(waitUntil([&] { return again->log().find("ballasts at 2 5") != std::string::npos; },
                          120s, 200ms))
        << "the find runs again meanwhile";
}

TEST(AgentLine, ItStopsWithinItsStopTimeoutWhileItsBallastsAreSilent)
{
    SimProcess sim({"--address", "1-4"});
    for (int a = 1; a <= 4; ++a)
        ASSERT_EQ(sim.command("@" + std::to_string(a) + " silent on"), "ok");
    BackgroundProcess agent({agentProgram(), "--line", sim.path(), "--addresses", "1-4",
                             "--timeout", "5000", "--period", "1"},
                            sim.directory() + "/agent.log");
    ASSERT_TRUE(
        waitUntil([&] { return figure(sim.command("@1 stats"), "frames") > 0; }, 30s, 20ms));
    // Its wait of 5 s (and a retry) is under way; the stop cuts it short. 10 s is generous: the
    // unit's stop timeout is far longer still.
    agent.signal(SIGTERM);
    EXPECT_EQ(agent.wait(10s), 0) << agent.log();
}

} // namespace
} // namespace Project2::Test

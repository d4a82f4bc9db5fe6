// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-agent as a program against three simulated ballasts on a pty, a real mosquitto broker
// and mosquitto_sub on loopback, its /metrics read with curl and checked by promtool: every
// ballast's values arrive; a broker that dies and comes back is found again and what could not
// wait is counted; a silenced ballast, and a line whose simulator is gone, go offline within
// two polls; SIGHUP reloads, and a bad configuration is refused with the key it is about.
#include "tests/support/BackgroundProcess.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildRun.h"
#include "tests/support/MosquittoBroker.h"
#include "tests/support/SimProcess.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

// Pinned lamp currents, one per ballast, so that each ballast's value is told from the others'.
int currentOf(int address)
{
    return 1200 + address;
}

std::string configText(const std::string &site, const std::string &port, int brokerPort,
                       int metricsPort, const std::string &extra = "")
{
    return R"({"version": 1, "site": ")" + site + R"(", "period_s": 1,
        "lines": [{"name": "pty", "port": ")" +
           port + R"(", "addresses": "1-3",
                   "timeout_ms": 200, "retries": 0}],
        "mqtt": {"broker": "mqtt://127.0.0.1:)" +
           std::to_string(brokerPort) + R"(",
                 "client_id": "agent-test", "queue_limit": 5},
        "metrics": {"listen": "127.0.0.1:)" +
           std::to_string(metricsPort) + R"("})" + extra + "}";
}

class AgentPlant : public testing::Test
{
protected:
    AgentPlant()
        : sim({"--address", "1-3"})
        , broker(sim.directory())
        , metricsPort(freeLoopbackPort())
        , configPath(sim.directory() + "/agent.json")
    {
        for (int a = 1; a <= 3; ++a)
            EXPECT_EQ(sim.command("@" + std::to_string(a) + " set LampCurrent_mA " +
                                  std::to_string(currentOf(a))),
                      "ok");
        writeConfig("test");
        subscriber = subscribe("sub-1");
        agent = std::make_unique<BackgroundProcess>(
            std::vector<std::string>{agentProgram(), "--config", configPath},
            sim.directory() + "/agent.log");
    }

    ~AgentPlant() override
    {
        if (HasFailure() && agent)
            std::cerr << "agent's log:\n" << agent->log();
    }

    void writeConfig(const std::string &site)
    {
        std::ofstream(configPath) << configText(site, sim.path(), broker.port(), metricsPort);
    }

    std::unique_ptr<BackgroundProcess> subscribe(const std::string &name)
    {
        auto process = std::make_unique<BackgroundProcess>(
            std::vector<std::string>{"mosquitto_sub", "-h", "127.0.0.1", "-p",
                                     std::to_string(broker.port()), "-v", "-t", "vexo/#"},
            sim.directory() + "/" + name + ".log");
        return process;
    }

    std::string scrape()
    {
        return runChild({"curl", "-sf", "--max-time", "5",
                         "http://127.0.0.1:" + std::to_string(metricsPort) + "/metrics"},
                        10s)
            .output;
    }

    // The value of `family`'s sample whose labels hold `labels`, in one scrape's text.
    static std::optional<double> sample(const std::string &text, const std::string &family,
                                        const std::string &labels = "")
    {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with(family + "{") && !line.starts_with(family + " "))
                continue;
            const auto space = line.rfind(' ');
            if (line.substr(0, space).find(labels) == std::string::npos)
                continue;
            return std::stod(line.substr(space + 1));
        }
        return std::nullopt;
    }
    static std::string at(int address) { return "address=\"" + std::to_string(address) + "\""; }

    // Waits until every ballast's lamp current has reached `log`.
    bool everyBallastIn(BackgroundProcess &log, const std::string &site = "test")
    {
        return waitUntil(
            [&] {
                const std::string text = log.log();
                for (int a = 1; a <= 3; ++a)
                    if (text.find("vexo/" + site + "/pty/" + std::to_string(a) +
                                  "/lamp_current_A " + std::to_string(currentOf(a) / 1000) + "." +
                                  std::to_string(currentOf(a) % 1000)) == std::string::npos)
                        return false;
                return true;
            },
            20s, 50ms);
    }

    SimProcess sim;
    MosquittoBroker broker;
    int metricsPort;
    std::string configPath;
    std::unique_ptr<BackgroundProcess> subscriber;
    std::unique_ptr<BackgroundProcess> agent;
};

TEST_F(AgentPlant, EveryBallastReachesTheBrokerAndTheMetricsAndPromtoolAcceptsThem)
{
    ASSERT_TRUE(everyBallastIn(*subscriber)) << subscriber->log();
    const std::string messages = subscriber->log();
    EXPECT_THAT(messages, HasSubstr("vexo/test/agent/agent-test online\n"));
    for (int a = 1; a <= 3; ++a) {
        const std::string base = "vexo/test/pty/" + std::to_string(a);
        EXPECT_THAT(messages, HasSubstr(base + "/availability online\n"));
        EXPECT_THAT(messages, HasSubstr(base + "/type VEXO UV ballast (simulated)\n"));
        EXPECT_THAT(messages, HasSubstr(base + "/json {\"site\":\"test\",\"line\":\"pty\""));
        EXPECT_THAT(messages, HasSubstr(base + "/state "));
    }
    // The identity is retained: a subscriber that comes later still gets it.
    const ChildResult late =
        runChild({"mosquitto_sub", "-h", "127.0.0.1", "-p", std::to_string(broker.port()), "-t",
                  "vexo/test/pty/3/type", "-C", "1", "-W", "5"},
                 10s);
    EXPECT_EQ(late.output, "VEXO UV ballast (simulated)\n");

    std::string text;
    ASSERT_TRUE(waitUntil(
        [&] {
            text = scrape();
            return sample(text, "vexo_lamp_current_amperes", at(3)).has_value();
        },
        20s, 100ms))
        << text;
    for (int a = 1; a <= 3; ++a) {
        // The simulator's own figure, as its console gives it.
        const std::string reply = sim.command("@" + std::to_string(a) + " get LampCurrent_mA");
        ASSERT_THAT(reply, testing::StartsWith("ok "));
        const double simulated = std::stoi(reply.substr(3)) / 1000.0;
        EXPECT_EQ(sample(text, "vexo_lamp_current_amperes", at(a)), simulated) << a;
        EXPECT_EQ(sample(text, "vexo_ballast_up", at(a)), 1) << a;
    }
    EXPECT_THAT(text, HasSubstr(R"x(vexo_lamp_current_amperes{site="test",line="pty",)x"
                                R"x(address="2",type="VEXO UV ballast (simulated)"} 1.202)x"));
    EXPECT_GT(sample(text, "vexo_line_requests_total").value_or(0), 0);

    // Every family served is described on the manual page.
    std::ifstream pageFile(sourcePath("docs/vexo-agent.1.scd"));
    const std::string page((std::istreambuf_iterator<char>(pageFile)),
                           std::istreambuf_iterator<char>());
    std::istringstream families(text);
    for (std::string line; std::getline(families, line);)
        if (line.starts_with("# TYPE ")) {
            const std::string family = line.substr(7, line.find(' ', 7) - 7);
            EXPECT_THAT(page, HasSubstr(family)) << "not on the manual page";
        }

    const std::string file = sim.directory() + "/metrics.txt";
    std::ofstream(file) << text;
    const ChildResult check = runChild({"sh", "-c", "promtool check metrics < \"$0\"", file}, 30s);
    EXPECT_EQ(check.status, 0) << check.output;
}

TEST_F(AgentPlant, ABrokerThatDiesIsFoundAgainAndTheOutageIsCountedNotHoarded)
{
    ASSERT_TRUE(everyBallastIn(*subscriber)) << subscriber->log();
    broker.kill();
    std::string text;
    // Five messages may wait; a poll makes three (the JSON object of each ballast).
    ASSERT_TRUE(waitUntil(
        [&] {
            text = scrape();
            return sample(text, "vexo_agent_mqtt_connected") == 0 &&
                   sample(text, "vexo_agent_mqtt_messages_dropped_total").value_or(0) > 0;
        },
        20s, 100ms))
        << text;
    EXPECT_LE(sample(text, "vexo_agent_mqtt_queue_messages").value_or(1e9), 5);

    broker.start();
    auto again = subscribe("sub-2");
    ASSERT_TRUE(everyBallastIn(*again)) << again->log();
    // The restarted broker kept nothing; the agent told it its retained topics again.
    ASSERT_TRUE(waitUntil(
        [&] {
            return again->log().find("vexo/test/agent/agent-test online\n") != std::string::npos &&
                   again->log().find("vexo/test/pty/2/availability online\n") != std::string::npos;
        },
        10s, 50ms))
        << again->log();
    text = scrape();
    EXPECT_EQ(sample(text, "vexo_agent_mqtt_connected"), 1);
    EXPECT_EQ(sample(text, "vexo_agent_mqtt_connects_total"), 2);
    // Connected, it drops nothing more.
    const auto dropped = sample(text, "vexo_agent_mqtt_messages_dropped_total");
    const auto polls = sample(text, "vexo_line_polls_total").value_or(0);
    ASSERT_TRUE(waitUntil(
        [&] { return sample(text = scrape(), "vexo_line_polls_total") >= polls + 2; }, 10s, 100ms));
    EXPECT_EQ(sample(text, "vexo_agent_mqtt_messages_dropped_total"), dropped);
}

TEST_F(AgentPlant, ASilencedBallastAndALostLineGoOfflineWithinTwoPolls)
{
    std::string text;
    ASSERT_TRUE(waitUntil([&] { return sample(text = scrape(), "vexo_ballast_up", at(2)) == 1; },
                          20s, 100ms));
    const double before = sample(text, "vexo_line_polls_total").value_or(0);
    ASSERT_EQ(sim.command("@2 silent on"), "ok");
    ASSERT_TRUE(waitUntil([&] { return sample(text = scrape(), "vexo_ballast_up", at(2)) == 0; },
                          20s, 50ms));
    EXPECT_LE(sample(text, "vexo_line_polls_total").value_or(1e9), before + 2);
    EXPECT_EQ(sample(text, "vexo_ballast_up", at(1)), 1);
    EXPECT_EQ(sample(text, "vexo_ballast_up", at(3)), 1);
    EXPECT_FALSE(sample(text, "vexo_lamp_current_amperes", at(2))) << "no stale value";
    EXPECT_GT(sample(text, "vexo_line_faults_total").value_or(0), 0);
    ASSERT_TRUE(waitUntil(
        [&] {
            return subscriber->log().find("vexo/test/pty/2/availability offline\n") !=
                   std::string::npos;
        },
        10s, 50ms));

    ASSERT_EQ(sim.command("@2 silent off"), "ok");
    ASSERT_TRUE(waitUntil([&] { return sample(text = scrape(), "vexo_ballast_up", at(2)) == 1; },
                          20s, 50ms));

    // The whole simulator gone: the line is lost, every ballast on it down.
    const double polls = sample(text, "vexo_line_polls_total").value_or(0);
    sim.stop();
    ASSERT_TRUE(waitUntil(
        [&] {
            text = scrape();
            for (int a = 1; a <= 3; ++a)
                if (sample(text, "vexo_ballast_up", at(a)) != 0)
                    return false;
            return true;
        },
        20s, 50ms))
        << text;
    EXPECT_LE(sample(text, "vexo_line_polls_total").value_or(1e9), polls + 2);
    EXPECT_EQ(sample(text, "vexo_line_open"), 0);
    EXPECT_TRUE(agent->running());
}

TEST_F(AgentPlant, HangUpReloadsAndABadFileKeepsTheRunningConfiguration)
{
    ASSERT_TRUE(everyBallastIn(*subscriber));
    writeConfig("renamed");
    agent->signal(SIGHUP);
    ASSERT_TRUE(everyBallastIn(*subscriber, "renamed")) << agent->log();
    EXPECT_THAT(scrape(), HasSubstr(R"(vexo_ballast_up{site="renamed",line="pty",address="1")"));

    std::ofstream(configPath) << R"({"version": 1, "period_s": 0, "lines": []})";
    agent->signal(SIGHUP);
    ASSERT_TRUE(waitUntil(
        [&] { return agent->log().find("configuration not reloaded") != std::string::npos; }, 10s));
    EXPECT_THAT(agent->log(), HasSubstr("period_s: the poll period must be 0.1..86400 seconds"));
    EXPECT_TRUE(agent->running());
    EXPECT_THAT(scrape(), HasSubstr(R"(vexo_ballast_up{site="renamed",line="pty",address="1")"));

    // Stopped, it says so on its own topic (a clean end sends no last will).
    EXPECT_EQ(agent->stop(), 0);
    EXPECT_TRUE(waitUntil(
        [&] {
            return subscriber->log().find("vexo/renamed/agent/agent-test offline\n") !=
                   std::string::npos;
        },
        10s, 50ms))
        << subscriber->log();
}

TEST(AgentProgram, FindLooksForTheBallastsAtStartAndPollsThoseItFound)
{
    SimProcess sim({"--address", "2,5"});
    const int port = freeLoopbackPort();
    BackgroundProcess agent({agentProgram(), "--line", sim.path(), "--find", "--timeout", "20",
                             "--period", "0.5", "--metrics", "127.0.0.1:" + std::to_string(port)},
                            sim.directory() + "/agent.log");
    std::string text;
    ASSERT_TRUE(waitUntil(
        [&] {
            text =
                runChild({"curl", "-sf", "http://127.0.0.1:" + std::to_string(port) + "/metrics"},
                         10s)
                    .output;
            return text.find(R"(vexo_ballast_up{site="plant",line="port",address="5")") !=
                   std::string::npos;
        },
        60s, 200ms))
        << agent.log();
    EXPECT_THAT(text, HasSubstr(R"(vexo_ballast_up{site="plant",line="port",address="2")"));
    EXPECT_THAT(text, HasSubstr(R"(vexo_ballast_up{site="plant",line="port",address="5")"));
    std::istringstream lines(text);
    int up = 0;
    for (std::string line; std::getline(lines, line);)
        up += line.starts_with("vexo_ballast_up{");
    EXPECT_EQ(up, 2) << text;
    EXPECT_THAT(agent.log(), HasSubstr("line port: ballasts at 2 5"));
}

// The broker's password reaches it from the environment, and never the log or --check-config;
// a wrong one is reported as the broker's refusal.
TEST(AgentProgram, ThePasswordComesFromTheEnvironmentAndStaysOutOfEveryMessage)
{
    SimProcess sim;
    const std::string password = "pa ss#1 secret";
    const ChildResult made = runChild(
        {"mosquitto_passwd", "-b", "-c", sim.directory() + "/passwd", "agent", password}, 10s);
    ASSERT_EQ(made.status, 0) << made.output;
    MosquittoBroker broker(sim.directory(),
                           "allow_anonymous false\npassword_file " + sim.directory() + "/passwd\n");
    const int port = freeLoopbackPort();
    const std::vector<std::string> args{agentProgram(),
                                        "--line",
                                        sim.path(),
                                        "--addresses",
                                        "100",
                                        "--period",
                                        "0.5",
                                        "--mqtt",
                                        broker.url(),
                                        "--mqtt-user",
                                        "agent",
                                        "--metrics",
                                        "127.0.0.1:" + std::to_string(port)};
    const auto connected = [&] {
        const std::string text =
            runChild({"curl", "-sf", "http://127.0.0.1:" + std::to_string(port) + "/metrics"}, 10s)
                .output;
        return text.find("\nvexo_agent_mqtt_connected{site=\"plant\"} 1\n") != std::string::npos;
    };
    {
        BackgroundProcess agent(args, sim.directory() + "/good.log",
                                {"VEXO_AGENT_MQTT_PASSWORD=" + password});
        EXPECT_TRUE(waitUntil(connected, 20s, 100ms)) << agent.log();
        EXPECT_EQ(agent.stop(), 0);
        EXPECT_THAT(agent.log(), testing::Not(HasSubstr("secret")));
    }
    {
        BackgroundProcess agent(args, sim.directory() + "/bad.log",
                                {"VEXO_AGENT_MQTT_PASSWORD=wrong secret"});
        EXPECT_TRUE(waitUntil(
            [&] { return agent.log().find("not authorised") != std::string::npos; }, 20s, 100ms))
            << agent.log();
        EXPECT_FALSE(connected());
        EXPECT_THAT(agent.log(), testing::Not(HasSubstr("secret")));
    }
    std::vector<std::string> check = args;
    check.push_back("--check-config");
    BackgroundProcess checked(check, sim.directory() + "/check.log",
                              {"VEXO_AGENT_MQTT_PASSWORD=" + password});
    EXPECT_EQ(checked.wait(10s), 0);
    EXPECT_THAT(checked.log(), HasSubstr("user agent, password set"));
    EXPECT_THAT(checked.log(), testing::Not(HasSubstr("secret")));
}

// A certificate authority and a broker certificate it signed for localhost, made with openssl;
// and a second authority that signed nothing of this broker's.
void makeCertificates(const std::string &dir)
{
    const auto run = [](const std::vector<std::string> &command) {
        const ChildResult r = runChild(command, 30s);
        ASSERT_EQ(r.status, 0) << r.output;
    };
    const std::vector<std::string> key{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                       "-nodes"};
    const auto request = [&](const std::string &name, const std::string &subject, bool selfSigned) {
        std::vector<std::string> command{"openssl", "req"};
        if (selfSigned)
            command.insert(command.end(), {"-x509", "-days", "2"});
        command.insert(command.end(), key.begin(), key.end());
        command.insert(command.end(),
                       {"-keyout", dir + "/" + name + ".key", "-out",
                        dir + "/" + name + (selfSigned ? ".crt" : ".csr"), "-subj", subject});
        run(command);
    };
    request("ca", "/CN=plant test authority", true);
    request("stranger", "/CN=another authority", true);
    request("broker", "/CN=localhost", false);
    std::ofstream(dir + "/broker.ext") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
    run({"openssl", "x509", "-req", "-in", dir + "/broker.csr", "-CA", dir + "/ca.crt", "-CAkey",
         dir + "/ca.key", "-CAcreateserial", "-days", "2", "-out", dir + "/broker.crt", "-extfile",
         dir + "/broker.ext"});
}

// mqtts:// reaches a broker whose certificate the given authority signed, and only such a
// broker: with another authority the handshake is refused, and the log says why.
TEST(AgentProgram, TlsReachesOnlyABrokerThatTheGivenAuthorityVouchesFor)
{
    SimProcess sim;
    const std::string dir = sim.directory();
    ASSERT_NO_FATAL_FAILURE(makeCertificates(dir));
    MosquittoBroker broker(dir, "allow_anonymous true\ncertfile " + dir + "/broker.crt\nkeyfile " +
                                    dir + "/broker.key\n");
    const int metrics = freeLoopbackPort();
    const auto configWith = [&](const std::string &authority) {
        const std::string path = dir + "/" + authority + ".json";
        std::ofstream(path) << R"({"version": 1, "site": "plant", "period_s": 0.5,
            "lines": [{"name": "pty", "port": ")" +
                                   sim.path() + R"(", "addresses": [100]}],
            "mqtt": {"broker": "mqtts://localhost:)" +
                                   std::to_string(broker.port()) + R"(", "ca_file": ")" + dir +
                                   "/" + authority + R"(.crt"},
            "metrics": {"listen": "127.0.0.1:)" +
                                   std::to_string(metrics) + R"("}})";
        return path;
    };
    const auto connected = [&] {
        const std::string text =
            runChild({"curl", "-sf", "http://127.0.0.1:" + std::to_string(metrics) + "/metrics"},
                     10s)
                .output;
        return text.find("\nvexo_agent_mqtt_connected{site=\"plant\"} 1\n") != std::string::npos;
    };
    {
        BackgroundProcess agent({agentProgram(), "--config", configWith("ca")}, dir + "/good.log");
        ASSERT_TRUE(waitUntil(connected, 20s, 100ms)) << agent.log();
        const ChildResult heard = runChild(
            {"mosquitto_sub", "-h", "localhost", "-p", std::to_string(broker.port()), "--cafile",
             dir + "/ca.crt", "-t", "vexo/plant/+/100/lamp_current_A", "-C", "1", "-W", "10"},
            20s);
        EXPECT_EQ(heard.status, 0) << heard.output;
        EXPECT_FALSE(heard.output.empty());
        EXPECT_EQ(agent.stop(), 0);
    }
    {
        BackgroundProcess agent({agentProgram(), "--config", configWith("stranger")},
                                dir + "/refused.log");
        EXPECT_TRUE(waitUntil(
            [&] { return agent.log().find("certificate verify failed") != std::string::npos; }, 20s,
            100ms))
            << agent.log();
        EXPECT_FALSE(connected());
    }
}

TEST(AgentProgram, ABadConfigurationIsRefusedWithItsKeyAndStatusTwo)
{
    const std::string path =
        testing::TempDir() + "agent-bad-" + std::to_string(::getpid()) + ".json";
    std::ofstream(path) << R"({"version": 1, "lines": [{"port": "/dev/ttyUSB0", "addresses": [1],
        "parity": "mark"}]})";
    ChildResult r = runChild({agentProgram(), "--config", path}, 10s);
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.output, HasSubstr(path + ": lines[0].parity: must be none, even or odd"));

    r = runChild({agentProgram(), "--line", "/dev/ttyUSB0", "--addresses", "1-3", "--mqtt",
                  "mqtt://broker", "--check-config"},
                 10s);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("line ttyUSB0: /dev/ttyUSB0 9600 8N1, ballasts 1 2 3"));

    r = runChild({agentProgram(), "--line", "/dev/ttyUSB0", "--baud", "300", "--addresses", "1"},
                 10s);
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.output, HasSubstr("--baud: must be one of"));
    std::remove(path.c_str());
}

} // namespace
} // namespace Project2::Test

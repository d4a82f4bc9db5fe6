// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-agent's configuration: the file and the options over it, and a message naming the key or
// option for every mistake.
#include "agent/AgentConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace Project2::Agent {
namespace {

using testing::HasSubstr;

// The three lines show the three ways to say which ballasts a line holds: a list of numbers, find,
// and a text with ranges. The last two lines give no name, so the reader has to make one from the
// port.
TEST(AgentConfig, AFullFileIsReadAsWritten)
{
    const ConfigResult r = ParseConfigText(R"({
        "version": 1, "site": "north", "period_s": 2.5,
        "lines": [
            {"name": "hall1", "port": "/dev/ttyUSB0", "baud": 19200, "parity": "even",
             "stop_bits": 2, "addresses": [12, 3, 7], "timeout_ms": 300, "retries": 0},
            {"port": "tcp://10.0.0.5:4001", "find": true},
            {"port": "/dev/serial/by-id/usb-FTDI-if00", "addresses": "1-3,9"}
        ],
        "mqtt": {"broker": "mqtts://[::1]:8884", "prefix": "plants/vexo", "qos": 1,
                 "username": "agent", "password": "s3cret", "queue_limit": 50,
                 "homeassistant": true},
        "metrics": {"listen": "0.0.0.0:9587"}
    })");
    ASSERT_TRUE(r.config) << r.error;
    const AgentConfig &c = *r.config;
    EXPECT_EQ(c.site, "north");
    EXPECT_DOUBLE_EQ(c.periodSeconds, 2.5);
    ASSERT_EQ(c.lines.size(), 3u);
    EXPECT_EQ(c.lines[0].name, "hall1");
    EXPECT_EQ(c.lines[0].settings, (LineSettings{19200, SerialParity::Even, SerialStopBits::Two}));
    // The file gives 12, 3, 7 and the result is ascending, so the order in which the addresses
    // were written is not kept.
    EXPECT_EQ(c.lines[0].addresses, (std::vector<int>{3, 7, 12}));
    EXPECT_EQ(c.lines[0].timeoutMs, 300);
    EXPECT_EQ(c.lines[0].retries, 0);
    EXPECT_EQ(c.lines[1].name, "10.0.0.5_4001");
    EXPECT_TRUE(c.lines[1].find);
    EXPECT_EQ(c.lines[2].name, "usb-FTDI-if00");
    // The text "1-3,9" is a range with both ends included, then a single address: 1, 2, 3 and 9.
    EXPECT_EQ(c.lines[2].addresses, (std::vector<int>{1, 2, 3, 9}));
    EXPECT_TRUE(c.mqtt.enabled);
    // TLS follows from the mqtts scheme alone; the file has no separate key for it. The brackets
    // in [::1]:8884 only part the IPv6 host from the port and are not stored with the host.
    EXPECT_TRUE(c.mqtt.tls);
    EXPECT_EQ(c.mqtt.host, "::1");
    EXPECT_EQ(c.mqtt.port, 8884);
    EXPECT_EQ(c.mqtt.prefix, "plants/vexo");
    EXPECT_EQ(c.mqtt.qos, 1);
    EXPECT_EQ(c.mqtt.queueLimit, 50u);
    EXPECT_TRUE(c.mqtt.homeAssistant);
    EXPECT_TRUE(c.metrics.enabled);
    EXPECT_EQ(c.metrics.host, "0.0.0.0");
    EXPECT_EQ(c.metrics.port, 9587);

    // The description may say that a password is set, but must never hold its text.
    const std::string described = DescribeConfig(c);
    EXPECT_THAT(described, HasSubstr("password set"));
    EXPECT_THAT(described, testing::Not(HasSubstr("s3cret")));
}

TEST(AgentConfig, EachMistakeNamesItsKey)
{
    // A fragment that is a correct line by itself. The cases splice it between braces and add one
    // more key, so the added key is the only thing the reader can object to.
    const std::string line = R"("port": "/dev/ttyUSB0", "addresses": [1])";
    struct Case
    {
        // A std::string rather than a literal, since some texts are joined from pieces. The error
        // beside it is a part of the expected message, not the whole of it.
        std::string text;
        const char *error;
    };
    // Keys are named by their path, with lines counted from 0. The case that uses the fragment
    // twice gives both lines the port /dev/ttyUSB0 and no name; both get the name ttyUSB0, and the
    // mistake is charged to the second, lines[1].
    const Case cases[] = {
        {"{", "not JSON: "},
        {R"({"version": 1, "period_s": 1e999})", "not JSON: number overflow parsing '1e999'"},
        {R"({"lines": []})", "version: missing"},
        {R"({"version": 2})", "version: 2 is not understood"},
        {R"({"version": 1, "sit": "x"})", "sit: unknown key"},
        {R"({"version": 1, "period_s": 0})", "period_s: the poll period must be 0.1..86400"},
        {R"({"version": 1, "site": "a/b"})", "site: \"a/b\" may not hold /, +, #"},
        {R"({"version": 1, "lines": [{"addresses": [1]}]})", "lines[0].port: every line needs"},
        {R"({"version": 1, "lines": [{)" + line + R"(, "baud": 9601}]})",
         "lines[0].baud: must be one of 1200"},
        {R"({"version": 1, "lines": [{)" + line + R"(, "parity": "mark"}]})",
         "lines[0].parity: must be none, even or odd"},
        {R"({"version": 1, "lines": [{)" + line + R"(, "stop_bits": 3}]})",
         "lines[0].stop_bits: must be 1 or 2"},
        {R"({"version": 1, "lines": [{"port": "/dev/x", "addresses": [0]}]})",
         "lines[0].addresses: address 0 is not 1..247"},
        {R"({"version": 1, "lines": [{"port": "/dev/x", "addresses": [3, 3]}]})",
         "lines[0].addresses: address 3 is given twice"},
        {R"({"version": 1, "lines": [{"port": "/dev/x", "addresses": "1-300"}]})",
         "lines[0].addresses: \"1-300\" is not an address"},
        {R"({"version": 1, "lines": [{"port": "/dev/x"}]})", "lines[0]: give the ballasts'"},
        {R"({"version": 1, "lines": [{)" + line + R"(, "find": true}]})",
         "lines[0]: give either addresses or find"},
        {R"({"version": 1, "lines": [{"port": "tcp://host"}]})", "lines[0].port: "},
        {R"({"version": 1, "lines": [{)" + line + "}, {" + line + "}]}",
         "lines[1].name: \"ttyUSB0\" names two lines"},
        {R"({"version": 1, "lines": [{)" + line + R"(, "bauds": 9600}]})",
         "lines[0].bauds: unknown key"},
        {R"({"version": 1, "mqtt": {"broker": "http://x"}})", "mqtt.broker: \"http://x\" is not"},
        {R"({"version": 1, "mqtt": {"broker": "mqtt://x:0"}})",
         "mqtt.broker: \"mqtt://x:0\": the port"},
        {R"({"version": 1, "mqtt": {"broker": "mqtt://x", "qos": 3}})",
         "mqtt.qos: must be 0, 1 or 2"},
        {R"({"version": 1, "mqtt": {"broker": "mqtt://x", "prefix": "a/#"}})", "mqtt.prefix: "},
        {R"({"version": 1, "mqtt": {"broker": "mqtt://x", "cert_file": "c"}})",
         "mqtt: cert_file and key_file go together"},
        {R"({"version": 1, "metrics": {"listen": "9587"}})",
         "metrics.listen: \"9587\" is not HOST:PORT"},
        {R"({"version": 1, "metrics": {"listen": "[::1]:99999"}})",
         "metrics.listen: \"[::1]:99999\": the port"},
    };
    // Both checks are EXPECT, so one wrong message does not hide the cases after it; the printed
    // text tells which case failed.
    for (const Case &c : cases) {
        const ConfigResult r = ParseConfigText(c.text);
        EXPECT_FALSE(r.config) << c.text;
        EXPECT_THAT(r.error, HasSubstr(c.error)) << c.text;
    }
}

// Feeds a command line through the parser and the loader, with a configuration file on disk when a
// test writes one. The file is removed after each test; for a test that wrote none, the removal
// fails and the result is ignored.
class AgentCommandLine : public testing::Test
{
protected:
    ~AgentCommandLine() override { std::remove(mPath.c_str()); }

    std::string file(const std::string &text)
    {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before the path is returned. Opening it truncates, so a second call
        // replaces the first text under the same path.
        std::ofstream(mPath) << text;
        return mPath;
    }
    ConfigResult load(const std::vector<std::string> &words,
                      std::optional<std::string> password = std::nullopt)
    {
        const CommandLine c = ParseCommandLine(words);
        // Words that the parser itself refuses fail the test here. Mistakes passed through load()
        // must therefore be ones that only LoadConfig reports.
        EXPECT_NE(c.request, CommandLine::Request::Error) << c.error;
        return LoadConfig(c, password);
    }

    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    std::string mPath = testing::TempDir() + "agent-" + std::to_string(::getpid()) + ".json";
};

TEST_F(AgentCommandLine, EachLineTakesTheOptionsAfterIt)
{
    // An option's value may be the next word or follow an equals sign, and both forms are mixed
    // here. The options after each --line belong to that line until the next --line.
    const ConfigResult r =
        load({"--line", "/dev/ttyUSB0", "--baud", "19200", "--addresses", "3,7,12",
              "--line=tcp://gw:4001", "--find", "--name", "gw", "--period", "1", "--mqtt",
              "mqtt://broker", "--metrics", "127.0.0.1:9100", "--site", "s1"});
    ASSERT_TRUE(r.config) << r.error;
    ASSERT_EQ(r.config->lines.size(), 2u);
    EXPECT_EQ(r.config->lines[0].settings.baud, 19200);
    EXPECT_EQ(r.config->lines[0].addresses, (std::vector<int>{3, 7, 12}));
    // The 19200 given for the first line does not carry over: the second line has no --baud and
    // gets 9600.
    EXPECT_EQ(r.config->lines[1].settings.baud, 9600);
    EXPECT_TRUE(r.config->lines[1].find);
    EXPECT_EQ(r.config->lines[1].name, "gw");
    EXPECT_EQ(r.config->mqtt.host, "broker");
    EXPECT_EQ(r.config->mqtt.port, 1883);
    EXPECT_EQ(r.config->metrics.port, 9100);
    EXPECT_EQ(r.config->site, "s1");
}

TEST_F(AgentCommandLine, OptionsOverTheFileAndThePasswordFromTheEnvironmentOnlyWhenItHasNone)
{
    const std::string path = file(R"({"version": 1, "site": "a", "period_s": 9,
        "lines": [{"port": "/dev/ttyS0", "addresses": [1]}],
        "mqtt": {"broker": "mqtt://b"}})");
    // The option replaces only its own key: the period goes from the file's 9 to 2, while the site
    // and the lines stay as the file has them. The second argument stands in for the password from
    // the environment.
    ConfigResult r = load({"--config", path, "--period", "2"}, "from-env");
    ASSERT_TRUE(r.config) << r.error;
    EXPECT_EQ(r.config->site, "a");
    EXPECT_DOUBLE_EQ(r.config->periodSeconds, 2);
    EXPECT_EQ(r.config->lines.at(0).port, "/dev/ttyS0");
    EXPECT_EQ(r.config->mqtt.password, "from-env");

    r = load({"--config", path, "--line", "/dev/ttyUSB1", "--addresses", "5"});
    ASSERT_TRUE(r.config) << r.error;
    ASSERT_EQ(r.config->lines.size(), 1u) << "--line replaces the file's lines";
    EXPECT_EQ(r.config->lines[0].port, "/dev/ttyUSB1");

    // Writes to the same path as before, so path now leads to the new text, this time with a
    // password in it. The file's password wins over the one handed in.
    file(R"({"version": 1, "lines": [{"port": "/dev/ttyS0", "addresses": [1]}],
        "mqtt": {"broker": "mqtt://b", "password": "in-file"}})");
    r = load({"--config", path}, "from-env");
    ASSERT_TRUE(r.config) << r.error;
    EXPECT_EQ(r.config->mqtt.password, "in-file");
}

TEST_F(AgentCommandLine, MistakesNameTheOptionOrTheFile)
{
    struct Case
    {
        std::vector<std::string> words;
        const char *error;
    };
    // Each of these word lists is well formed, so ParseCommandLine accepts it and LoadConfig finds
    // the mistake. An option that belongs to a line is refused before the first --line, as there
    // is no line to give it to.
    const Case cases[] = {
        {{"--baud", "9600", "--line", "/dev/x", "--addresses", "1"},
         "--baud: comes after the --line"},
        {{"--line", "/dev/x"}, "--line /dev/x: give the ballasts' --addresses, or --find"},
        {{"--line", "/dev/x", "--addresses", "1", "--find"}, "give either --addresses or --find"},
        {{"--line", "/dev/x", "--addresses", "1,x"}, "--addresses: \"x\" is not an address"},
        {{"--line", "/dev/x", "--addresses", "1", "--period", "fast"}, "--period: the poll period"},
        {{"--line", "/dev/x", "--addresses", "1", "--mqtt", "broker:1883"},
         "--mqtt: \"broker:1883\" is not"},
        {{"--config", "/nonexistent/agent.json"}, "/nonexistent/agent.json: cannot be read"},
    };
    for (const Case &c : cases) {
        const ConfigResult r = load(c.words);
        EXPECT_FALSE(r.config) << c.words.front();
        EXPECT_THAT(r.error, HasSubstr(c.error));
    }
    // These two fail in the parser already, so they are checked on its result and not through
    // load().
    EXPECT_THAT(ParseCommandLine({"--bogus"}).error, HasSubstr("unknown option --bogus"));
    EXPECT_THAT(ParseCommandLine({"--line"}).error, HasSubstr("--line needs a value"));
    // Asking for a check is settled while parsing: the line here has neither addresses nor --find,
    // and the request is still CheckConfig, not Error.
    EXPECT_EQ(ParseCommandLine({"--line", "p", "--check-config"}).request,
              CommandLine::Request::CheckConfig);
}

} // namespace
} // namespace Project2::Agent

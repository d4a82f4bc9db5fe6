// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/LineCodes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Project2::Agent {

// One line the agent watches: a serial port or a gateway's address, its framing and the
// ballasts on it (or "find them at start").
struct LineConfig
{
    std::string name; // the line's word in topics and labels; from the port unless given
    std::string port;
    LineSettings settings;
    std::vector<int> addresses; // rising, each once
    bool find = false;
    int timeoutMs = 0; // 0: chosen from the rate, as the window does
    int retries = 1;
};

struct MqttConfig
{
    bool enabled = false;
    std::string host;
    int port = 1883;
    bool tls = false; // mqtts://
    std::string prefix = "vexo";
    std::string clientId; // empty: vexo-agent-<host name>
    int qos = 0;
    int keepaliveSeconds = 30;
    std::string username;
    std::string password; // never written anywhere
    std::string caFile;
    std::string certFile;
    std::string keyFile;
    bool tlsInsecure = false;       // accept a certificate whose name does not match the host
    std::size_t queueLimit = 10000; // messages waiting while the broker is away
    bool homeAssistant = false;     // discovery messages
    std::string discoveryPrefix = "homeassistant";
};

struct MetricsConfig
{
    bool enabled = false;
    std::string host = "127.0.0.1";
    int port = 9587;
};

struct AgentConfig
{
    std::string site = "plant";
    double periodSeconds = 5;
    std::vector<LineConfig> lines;
    MqttConfig mqtt;
    MetricsConfig metrics;
    // Where the agent keeps what it learnt (the ballasts a find came upon); empty: nowhere. Given
    // by --state-dir or "state_dir", else systemd's StateDirectory= (STATE_DIRECTORY).
    std::string stateDirectory;
};

inline constexpr const char *DefaultConfigPath = "/etc/vexo-agent/agent.json";
// Read when the file names no password, so that the secret need not sit in the file.
inline constexpr const char *PasswordVariable = "VEXO_AGENT_MQTT_PASSWORD";
// Set by systemd for a unit with StateDirectory= (a colon-separated list; the first is ours).
inline constexpr const char *StateDirectoryVariable = "STATE_DIRECTORY";
inline constexpr int ConfigVersion = 1;

struct ConfigResult
{
    std::optional<AgentConfig> config;
    std::string error; // names the key or the option, and the line
};

// The JSON configuration file's text. Unknown keys are refused by name, so a misspelt setting
// is never silently ignored.
ConfigResult ParseConfigText(std::string_view text);

// What the command line asks for.
struct CommandLine
{
    enum class Request { Run, CheckConfig, Help, Version, Error };
    Request request = Request::Run;
    std::string error;
    std::string configPath;         // --config; empty: the default file unless --line is given
    std::vector<std::string> words; // the options themselves, applied over the file
};

CommandLine ParseCommandLine(const std::vector<std::string> &args);

// The configuration the command line stands for: the file (named, or the default one when no
// --line is given), then every option over it. `environmentPassword` is the password variable's
// value, if set.
ConfigResult LoadConfig(const CommandLine &commandLine,
                        const std::optional<std::string> &environmentPassword);

// "ttyUSB0", "10.0.0.5_502": a port as a word fit for a topic level and a label.
std::string LineNameFor(const std::string &port);
// "1-3,7" / "3,7,12" as addresses; empty with `error` set when it is not.
std::vector<int> ParseAddressList(std::string_view text, std::string &error);

// What the configuration says, for --check-config; the password is only said to be set.
std::string DescribeConfig(const AgentConfig &config);

} // namespace Project2::Agent

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-agent: reads the ballasts of a plant's lines and hands their figures to an MQTT broker
// and to Prometheus; it never writes to a ballast.
#include "BuildConfig.h"
#include "agent/Agent.h"
#include "agent/Log.h"
#include "model/LineCodes.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <pthread.h>
#include <string>

using namespace Project2::Agent;

namespace {

// Runs the agent as a process steered by signals. main() parses the command line, answers help,
// version and configuration checks itself, and otherwise hands the loaded configuration to run().
// There the main thread builds the Agent and waits in sigwait: SIGHUP replaces the agent with one
// built from a freshly loaded configuration, while SIGINT and SIGTERM end it. Start and reload
// load the configuration through the same calls, so the command line and the environment count in
// both. The old agent is destroyed before its successor is built, so two never share a line.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitConfig = 2;

std::string helpText()
{
    // The parity names are put in from parityNamesText(), so the help follows that list without a
    // copy to keep in step here.
    return R"(Usage: vexo-agent [--config FILE] [OPTIONS]
       vexo-agent --line PORT_OR_ADDRESS [LINE OPTIONS] [--line ...] [OPTIONS]
Reads the measured values, state, flags, operating hours and identity of the VEXO ballasts on
one or more lines at a fixed period, and publishes them to an MQTT broker and on a Prometheus
/metrics endpoint. It never writes to a ballast.

Without --line the configuration comes from the file (default /etc/vexo-agent/agent.json);
options given with it override the file's settings, and --line replaces its lines.

  --config FILE           the JSON configuration file
  --check-config          check the configuration, print what it says, and exit
  --line PORT_OR_ADDRESS  a line: a serial port (/dev/ttyUSB0) or a gateway's address
                          (tcp://HOST:PORT, mbap://HOST[:PORT]); the line options follow it
    --name NAME           the line's name in topics and labels (default: from the port)
    --baud N              1200 ... 115200 (default 9600)
    --parity P            )" +
           Project2::parityNamesText() + R"( (default none)
    --stop-bits N         1 or 2 (default 1)
    --addresses LIST      the ballasts' addresses, e.g. 3,7,12 or 1-12
    --find                look for the ballasts at 1..247 at start instead
    --timeout MS          reply timeout (default: from the rate, as the window does)
  --period S              poll every S seconds (default 5)
  --site NAME             the plant's name in topics and labels (default plant)
  --mqtt URL              the broker: mqtt://HOST[:PORT] or mqtts://HOST[:PORT]
  --mqtt-user NAME        the broker's user name; the password comes from the file or from
                          the environment variable VEXO_AGENT_MQTT_PASSWORD
  --prefix TOPIC          the topics' prefix (default vexo)
  --metrics HOST:PORT     serve /metrics there, e.g. 127.0.0.1:9587
  --state-dir DIR         keep the ballasts a find came upon there, and poll them at once at
                          the next start (default: systemd's $STATE_DIRECTORY, else nowhere)
  --help                  this text
  --version               the version
Exit status: 0 stopped by SIGTERM or SIGINT, 1 could not start, 2 bad configuration.
SIGHUP reads the configuration again; a bad one is reported and the running one kept.
)";
}

std::optional<std::string> environmentPassword()
{
    const char *value = std::getenv(PasswordVariable);
    // Unset and set to nothing differ: the first gives nullopt, the second a present but empty
    // string.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// systemd's StateDirectory= names the directory when neither the file nor the options do.
ConfigResult withStateDirectory(ConfigResult loaded)
{
    const char *value = std::getenv(StateDirectoryVariable);
    if (loaded.config && loaded.config->stateDirectory.empty() && value) {
        const std::string list = value;
        // The variable may hold several directories parted by colons, and the first is taken:
        // "/a:/b" gives "/a". Without a colon find() returns npos and substr() keeps the whole
        // text.
        loaded.config->stateDirectory = list.substr(0, list.find(':'));
    }
    return loaded;
}

std::unique_ptr<Agent> start(const AgentConfig &config)
{
    // The Agent's constructor reports failure by throwing. It is logged here and turned into a
    // null pointer, which run() must check after each start, as it decides between going on with
    // the old configuration and exiting.
    try {
        return std::make_unique<Agent>(config);
    } catch (const std::exception &error) {
        Log(LogLevel::Error, error.what());
        return nullptr;
    }
}

int run(const CommandLine &commandLine, AgentConfig config)
{
    // Before any thread exists, so that every thread has them blocked and only sigwait sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a socket whose other end has closed raises SIGPIPE, which would by default kill
    // the process; ignored, it leaves the write to fail with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<Agent> agent = start(config);
    if (!agent)
        return ExitFailure;
    Log(LogLevel::Notice, std::string("started (") + std::to_string(config.lines.size()) +
                              (config.lines.size() == 1 ? " line" : " lines") + ", version " +
                              Project2::BuildConfig::Version + ")");
    for (;;) {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0)
            continue;
        // Only the three signals in the set can arrive here, so anything but SIGHUP is a wish to
        // stop.
        if (signal != SIGHUP) {
            Log(LogLevel::Notice, "stopping");
            // Destroys the agent before the exit status is returned, so its shutdown falls between
            // the "stopping" message and the end of the process.
            agent.reset();
            return ExitOk;
        }
        const ConfigResult reloaded =
            withStateDirectory(LoadConfig(commandLine, environmentPassword()));
        // The running agent has not been touched yet, so a configuration that does not load costs
        // no interruption in polling.
        if (!reloaded.config) {
            Log(LogLevel::Error,
                "configuration not reloaded, the running one is kept: " + reloaded.error);
            continue;
        }
        agent.reset();
        agent = start(*reloaded.config);
        if (agent) {
            // Stored only once the new agent runs, so `config` is the last configuration that
            // started and can be gone back to when a later reload fails.
            config = *reloaded.config;
            Log(LogLevel::Notice, "configuration reloaded");
            continue;
        }
        Log(LogLevel::Error, "the new configuration cannot be started; going on with the old one");
        // The old agent is already gone, so it is built anew. If that fails as well, nothing is
        // left to run and the process ends with status 1.
        agent = start(config);
        if (!agent)
            return ExitFailure;
    }
}

} // namespace

int main(int argc, char **argv)
{
    const CommandLine commandLine = ParseCommandLine({argv + 1, argv + argc});
    switch (commandLine.request) {
    case CommandLine::Request::Help:
        std::cout << helpText();
        return ExitOk;
    case CommandLine::Request::Version:
        std::cout << "vexo-agent " << Project2::BuildConfig::Version << "\n";
        return ExitOk;
    case CommandLine::Request::Error:
        std::cerr << "vexo-agent: " << commandLine.error << "\n";
        return ExitConfig;
    // A normal run and --check-config both go on from here, as both need the configuration loaded
    // first.
    default:
        break;
    }
    const ConfigResult loaded = withStateDirectory(LoadConfig(commandLine, environmentPassword()));
    if (!loaded.config) {
        std::cerr << "vexo-agent: " << loaded.error << "\n";
        return ExitConfig;
    }
    // Reached only with a configuration that loaded; a bad one has already ended in status 2, so
    // scripts can go by the exit status of --check-config.
    if (commandLine.request == CommandLine::Request::CheckConfig) {
        std::cout << DescribeConfig(*loaded.config);
        return ExitOk;
    }
    return run(commandLine, *loaded.config);
}

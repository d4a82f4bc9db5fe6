// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-sim: a VEXO UV-lamp ballast on a serial line, for the demo, for trainers and for the
// integration tests.

#include "BuildConfig.h"
#include "sim/BallastLine.h"
#include "sim/LineEndpoint.h"
#include "sim/Options.h"
#include "sim/Plant.h"
#include "sim/SimLoop.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Project2::Sim;

namespace {

// Runs the start-up commands; a failing one stops the start with its file and line.
bool runStartupCommands(const Options &options, Console &console)
{
    // The plant's commands run first, then the scripts, then the --exec commands, so a later
    // source works on the state left by the earlier ones. A reply that begins with "error" counts
    // as failure; rfind with position 0 tests just the start of the text.
    if (options.plant)
        for (const auto &command : plantCommands(options.addresses))
            if (const std::string reply = console.execute(command); reply.rfind("error", 0) == 0) {
                std::fprintf(stderr, "vexo-sim: --plant \"%s\": %s\n", command.c_str(),
                             reply.c_str());
                return false;
            }
    for (const auto &file : options.scripts) {
        std::ifstream in(file);
        if (!in) {
            std::fprintf(stderr, "vexo-sim: cannot read the script %s\n", file.c_str());
            return false;
        }
        std::string line;
        // The number goes up for skipped lines too, so the one reported matches the line in an
        // editor.
        for (int number = 1; std::getline(in, line); ++number) {
            // Counting \r as blank makes an empty line in a file with CRLF endings be skipped as
            // well.
            const auto first = line.find_first_not_of(" \t\r");
            if (first == std::string::npos || line[first] == '#')
                continue;
            const std::string reply = console.execute(line);
            if (reply.rfind("error", 0) == 0) {
                std::fprintf(stderr, "vexo-sim: %s line %d: %s\n", file.c_str(), number,
                             reply.c_str());
                return false;
            }
        }
    }
    for (const auto &command : options.commands) {
        const std::string reply = console.execute(command);
        if (reply.rfind("error", 0) == 0) {
            std::fprintf(stderr, "vexo-sim: --exec \"%s\": %s\n", command.c_str(), reply.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

// Exit status 2 means bad options or a failed start-up command, and 1 an exception while setting
// up or running; otherwise the status is the loop's.
int main(int argc, char **argv)
{
    SimLoop::holdStopSignals();
    const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "vexo-sim: %s\n", parsed.error.c_str());
        return 2;
    }
    const Options &options = *parsed.options;
    if (options.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("vexo-sim %s\n", Project2::BuildConfig::Version);
        return 0;
    }

    ModelConfig config;
    config.line = options.line;
    // Seed 0 asks for a seed from the clock, cut to its low 32 bits, so runs differ. Any other
    // seed is used as given.
    config.seed = options.seed != 0
                      ? options.seed
                      : static_cast<std::uint32_t>(
                            std::chrono::steady_clock::now().time_since_epoch().count());
    config.jitter = options.jitter;
    config.typeName = options.typeName;
    config.firmware = options.firmware;

    try {
        std::vector<std::unique_ptr<Ballast>> ballasts;
        for (std::size_t i = 0; i < options.addresses.size(); ++i) {
            // Each ballast gets its own copy of the configuration; only the address and the seed
            // differ. With seed 7 and three addresses the seeds are 7, 8 and 9.
            ModelConfig own = config;
            own.line.address = options.addresses[i];
            own.seed = config.seed + static_cast<std::uint32_t>(i); // each its own noise
            // XOR with a nonzero constant never gives back the same number, so the second argument
            // differs from the seed in the configuration.
            ballasts.push_back(std::make_unique<Ballast>(own, own.seed ^ 0x9E3779B9u));
        }
        // Needs at least one address, as front() on an empty vector is undefined. Every ballast
        // was given the same name and firmware text, so these are checked on the first one alone.
        BallastModel &first = ballasts.front()->model;
        if (const auto error = first.setTypeName(options.typeName)) {
            std::fprintf(stderr, "vexo-sim: --name: %s\n", error->c_str());
            return 2;
        }
        if (const auto error = first.setFirmware(options.firmware)) {
            std::fprintf(stderr, "vexo-sim: --firmware: %s\n", error->c_str());
            return 2;
        }
        // Ownership of the ballasts moves here. This object and the line must outlive the loop,
        // which keeps references to both; declaring them first makes them be destroyed after it.
        BallastLine ballastLine(std::move(ballasts), options.line);

        // A listen address takes precedence over a pty link, and the serial device is used when
        // neither is given.
        const auto line = !options.listen.empty() ? openTcpListener(options.listen, options.mbap)
                          : !options.ptyLink.empty()
                              ? openPtyLine(options.ptyLink, options.line, options.strictLine)
                              : openSerialLine(options.portDevice, options.line);
        SimLoop loop({options.lineTiming, options.speed}, ballastLine, *line);
        // Runs before the ready message, so a program that waits for that message finds the
        // start-up commands already carried out.
        if (!runStartupCommands(options, loop.console()))
            return 2;

        std::printf("vexo-sim: ready on %s\n", line->name().c_str());
        // Output to a pipe is normally buffered in full, so without the flush a waiting program
        // might not see the ready line while the loop runs.
        std::fflush(stdout);
        const std::string settings =
            ballastLine.several()
                ? describeSerial(options.line) + ", ballasts at " + ballastLine.describeAddresses()
                : describe(options.line);
        // The details go to stderr, which leaves the ready line on stdout easy to pick out.
        std::fprintf(stderr, "vexo-sim: %s, %s%s\n", line->name().c_str(), settings.c_str(),
                     options.lineTiming ? ", line timing" : "");
        return loop.run();
    } catch (const std::exception &e) {
        // A port that cannot be bound ends here, for example, since the TCP listener throws from
        // its constructor.
        std::fprintf(stderr, "vexo-sim: %s\n", e.what());
        return 1;
    }
}

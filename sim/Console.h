// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sim/BallastLine.h"
#include "sim/BallastModel.h"
#include "sim/FaultInjector.h"
#include "sim/SlaveEngine.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace Project2::Sim {

// What the console needs from the running simulator beyond the ballast: the line and the clock.
class ConsoleHost
{
public:
    virtual ~ConsoleHost() = default;
    // Closes the line and opens a new one at the same place after `away`; returns an
    // "ok ..."/"error ..." reply line.
    virtual std::string unplug(std::chrono::milliseconds away) = 0;
    // Puts bytes on the line at once, outside any reply; returns an "ok"/"error" reply line.
    virtual std::string sendRaw(const std::vector<std::uint8_t> &bytes) = 0;
    virtual void setSpeed(double factor) = 0;
    virtual double speed() const = 0;
    virtual void quit() = 0;
};

// Console commands, one a line, one reply line each: "ok [...]" or "error <reason>".
// The same commands come from standard input, --script files and --exec options.
//
// On a line of several ballasts a command goes to the ballast that `ballast N` selected (at
// first the first one given), or, with an "@N " in front, to the ballast at address N for that
// command alone; "@all " sends it to each in turn. Commands of the line itself (noise, unplug,
// speed, quit) take no address.
class Console
{
public:
    explicit Console(BallastLine &line, ConsoleHost *host = nullptr)
        : mLine(line)
        , mHost(host)
    {}

    std::string execute(std::string_view line);

    // One line per command, for --help and the `help` command.
    static std::string_view commandHelp();

private:
    using Words = std::vector<std::string_view>;
    std::string executeOn(std::size_t ballast, std::string_view line);
    std::string executeOnAll(std::string_view line);
    std::string command(std::string_view line);
    std::string select(const Words &w);
    std::string lamp(const Words &w);
    BallastModel &model() { return *mLine[mTarget].model; }
    SlaveEngine &engine() { return *mLine[mTarget].engine; }
    FaultInjector &faults() { return *mLine[mTarget].faults; }

    std::string get(const Words &w);
    std::string set(const Words &w);
    std::string release(const Words &w);
    std::string state(const Words &w);
    std::string flag(const Words &w, bool captured);
    std::string fault(const Words &w);
    std::string leakage(const Words &w);
    std::string identity(std::string_view line, bool firmware);
    std::string writes();
    std::string stats();
    std::string unplug(const Words &w);
    std::string noise(const Words &w);
    std::string speed(const Words &w);

    BallastLine &mLine;
    ConsoleHost *mHost;
    std::size_t mSelected = 0; // what `ballast N` chose
    std::size_t mTarget = 0;   // of the command being carried out
};

// Parsing helpers, shared with the command line.
std::optional<long> parseInteger(std::string_view text); // decimal or 0x hex, optional sign
std::optional<double> parseNumber(std::string_view text);
// A register by number (30001-30100, 40001-40046) or by cell name ("ACVoltage_V").
std::optional<int> parseRegister(std::string_view text);

} // namespace Project2::Sim

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli report [--bus] ... OUT: hands over to vexo-report, its sibling program, which draws
// the pages with Qt; vexo-cli itself stays free of Qt and of any display.
#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "report/ReportOptionNames.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ostream>
#include <unistd.h>

namespace Project2::Cli {

namespace {

// The shell's status for a program that cannot be started.
constexpr int ExitCannotStart = 127;

std::string siblingPath(const char *program)
{
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    std::string path(self, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + program;
}

void addLine(std::vector<std::string> &words, const LineOptions &line)
{
    if (!line.port.empty())
        words.insert(words.end(), {"--port", line.port});
    words.insert(words.end(), {"--baud", std::to_string(line.baud), "--parity",
                               std::string(parityName(line.parity)), "--stop-bits",
                               std::to_string(stopBitsCount(line.stopBits)), "--address",
                               std::to_string(line.address)});
    if (line.timeoutMs > 0)
        words.insert(words.end(), {"--timeout", std::to_string(line.timeoutMs)});
}

// The report's own words, each checked against the options it knows, in the order given.
std::string addReport(std::vector<std::string> &words, Arguments &args)
{
    for (const char *name : Report::FlagOptions)
        if (args.flag(name))
            words.push_back(name);
    for (const char *name : Report::ValueOptions)
        while (auto value = args.option(name))
            words.insert(words.end(), {name, *value});
    while (auto word = args.positional())
        words.push_back(*word);
    return args.leftOver();
}

} // namespace

int RunReport(CommandContext &c)
{
    const std::string program = siblingPath("vexo-report");
    std::vector<std::string> words{program};
    addLine(words, c.line);
    if (const std::string left = addReport(words, c.args); !left.empty()) {
        c.err << "vexo-cli: report: " << left << "\n";
        return ExitUsage;
    }
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    c.out.flush();
    c.err.flush();
    execv(program.c_str(), argv.data());
    c.err << "vexo-cli: report: cannot start " << program << ": " << std::strerror(errno) << "\n";
    return ExitCannotStart;
}

} // namespace Project2::Cli

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/CommandLine.h"

namespace Project2::Cli {

CommandLine ParseCommandLine(const std::vector<std::string> &words)
{
    CommandLine result;
    // Asked for anywhere, help and version win over everything else.
    for (const std::string &w : words) {
        if (w == "--help" || w == "-h") {
            result.request = CommandLine::Request::Help;
            return result;
        }
        if (w == "--version") {
            result.request = CommandLine::Request::Version;
            return result;
        }
    }
    std::vector<std::string> before;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string &w = words[i];
        if (w == "-v" || w == "--verbose") {
            result.line.verbose = true;
            continue;
        }
        if (w.rfind("-", 0) == 0) {
            // Every other line option takes a value, given as the next word or after "=".
            before.push_back(w);
            if (w.find('=') == std::string::npos && i + 1 < words.size())
                before.push_back(words[++i]);
            continue;
        }
        result.command = FindCommand(w);
        if (!result.command) {
            result.error = "unknown command '" + w + "' (see vexo-cli --help)";
            return result;
        }
        result.commandWords.assign(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
        break;
    }
    Arguments lineArgs(before);
    result.error = TakeLineOptions(lineArgs, result.line);
    if (result.error.empty())
        result.error = lineArgs.leftOver();
    if (result.error.empty() && !result.command)
        result.error = "no command given (see vexo-cli --help)";
    // A report from a visit's files needs no line; vexo-report asks for the port otherwise.
    if (result.error.empty() && result.line.port.empty() && result.command->run != RunReport)
        result.error = "--port PATH is needed";
    if (result.error.empty())
        result.request = CommandLine::Request::Run;
    return result;
}

} // namespace Project2::Cli

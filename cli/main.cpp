// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli: the ballast from the command line, for scripts and production lines.
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/FramePrinter.h"
#include "cli/HelpText.h"
#include "cli/Interrupt.h"

#include <iostream>

using namespace Project2::Cli;

int main(int argc, char **argv)
{
    Interrupt interrupt; // first: before any other thread exists

    const CommandLine commandLine = ParseCommandLine({argv + 1, argv + argc});
    switch (commandLine.request) {
    case CommandLine::Request::Help:
        PrintHelp(std::cout);
        return ExitOk;
    case CommandLine::Request::Version:
        PrintVersion(std::cout);
        return ExitOk;
    case CommandLine::Request::Error:
        std::cerr << "vexo-cli: " << commandLine.error << "\n";
        return ExitUsage;
    case CommandLine::Request::Run:
        break;
    }
    Arguments args(commandLine.commandWords);
    FramePrinter printer(std::cerr);
    LineOptions line = commandLine.line;
    if (line.verbose)
        line.frameObserver = &printer;
    CommandContext context{line, args, interrupt.token(), std::cin, std::cout, std::cerr};
    const int status = commandLine.command->run(context);
    return interrupt.requested() ? ExitInterrupted : status;
}

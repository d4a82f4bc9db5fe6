// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli: the ballast from the command line, for scripts and production lines.
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/FdOutputBuffer.h"
#include "cli/FramePrinter.h"
#include "cli/HelpText.h"
#include "cli/Interrupt.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

using namespace Project2::Cli;

namespace {

// The command's own status says what was done: a stop that came after its last request (a
// Ctrl-C while a finished save is being confirmed) does not turn success into failure. Only
// a command that did stop gets the status of what stopped it.
int finalStatus(int status, const Interrupt &interrupt, std::ostream &err)
{
    if (status != ExitInterrupted)
        return status;
    if (const std::string why = interrupt.reason(); !why.empty())
        err << "vexo-cli: stopped: " << why << "\n";
    return interrupt.exitStatus();
}

int run(const CommandLine &commandLine, Interrupt &interrupt)
{
    FdOutputBuffer outBuffer(STDOUT_FILENO, [&] { interrupt.outputClosed(); });
    FdOutputBuffer errBuffer(STDERR_FILENO, [&] { interrupt.outputClosed(); });
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    err.setf(std::ios::unitbuf);

    Arguments args(commandLine.commandWords);
    FramePrinter printer(err);
    LineOptions line = commandLine.line;
    if (line.verbose)
        line.frameObserver = &printer;
    CommandContext context{line, args, interrupt.token(), STDIN_FILENO, out, err};
    const int status = finalStatus(commandLine.command->run(context), interrupt, err);
    out.flush();
    if (const int error = outBuffer.error(); error != 0 && error != EPIPE)
        err << "vexo-cli: standard output: " << std::strerror(error) << "\n";
    return status;
}

} // namespace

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
    return run(commandLine, interrupt);
}

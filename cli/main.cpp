// vexo-cli: the ballast from the command line, for scripts and production lines.
#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/HelpText.h"
#include "cli/Interrupt.h"

#include <iostream>

using namespace Project2::Cli;

int main(int argc, char **argv)
{
    Interrupt interrupt; // first: before any other thread exists

    std::vector<std::string> words(argv + 1, argv + argc);
    // The command is the first word that is neither an option nor an option's value; the
    // options before it are the line's, the words after it the command's.
    Arguments global({});
    std::vector<std::string> before;
    std::vector<std::string> after;
    const CommandSpec *command = nullptr;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string &w = words[i];
        if (w == "--help" || w == "-h") {
            PrintHelp(std::cout);
            return ExitOk;
        }
        if (w == "--version") {
            PrintVersion(std::cout);
            return ExitOk;
        }
        if (w.rfind("--", 0) == 0) {
            before.push_back(w);
            if (w.find('=') == std::string::npos && i + 1 < words.size())
                before.push_back(words[++i]);
            continue;
        }
        command = FindCommand(w);
        if (!command) {
            std::cerr << "vexo-cli: unknown command '" << w << "' (see vexo-cli --help)\n";
            return ExitUsage;
        }
        after.assign(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
        break;
    }
    if (!command) {
        std::cerr << "vexo-cli: no command given (see vexo-cli --help)\n";
        return ExitUsage;
    }
    Arguments lineArgs(before);
    LineOptions line;
    if (std::string bad = TakeLineOptions(lineArgs, line);
        !bad.empty() || !(bad = lineArgs.leftOver()).empty()) {
        std::cerr << "vexo-cli: " << bad << "\n";
        return ExitUsage;
    }
    if (line.port.empty()) {
        std::cerr << "vexo-cli: --port PATH is needed\n";
        return ExitUsage;
    }
    Arguments args(after);
    CommandContext context{line, args, interrupt.token(), std::cin, std::cout, std::cerr};
    const int status = command->run(context);
    return interrupt.requested() ? ExitInterrupted : status;
}

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/HelpText.h"

#include "BuildConfig.h"
#include "cli/Command.h"
#include "model/LineCodes.h"

#include <iomanip>
#include <ostream>

namespace Project2::Cli {

// Prints the help and version texts to a stream the caller chooses, keeping no state. Fixed
// wording is mixed with values asked from the code that owns them: the line defaults, the parity
// and baud rate choices, the command table and the build's version. Those parts follow a change
// elsewhere, while the rest has to be edited here by hand.
void PrintHelp(std::ostream &out)
{
    // Default-constructed, so the rate, parity, stop bits and address printed below are the ones a
    // command uses when no option is given.
    const Endpoint factory;
    // Neighbouring literals join into one string, so the output breaks where a \n stands and not
    // where the source line ends. The limits typed into the text, such as port 502, 1000 ms and 3
    // s, are plain words here and do not follow the code that applies them.
    out << "Usage: vexo-cli --port PATH|ADDRESS [--baud N] [--parity " << parityChoicesText()
        << "]\n"
           "                [--stop-bits 1|2] [--address N] [--timeout MS] [-v] COMMAND "
           "[ARGUMENTS]\n"
           "       vexo-cli --help | --version\n\n"
           "Talks Modbus RTU to one VEXO ballast: reads it, keeps its settings in a file,\n"
           "compares and restores them; bus works on every ballast of the line. Line defaults: "
        << factory.baud << " baud, parity " << parityName(factory.parity) << ", "
        << stopBitsCount(factory.stopBits) << " stop bit,\n"
        << "address " << factory.address
        << "; the reply timeout follows the rate unless --timeout is given.\n"
           "--baud takes one of "
        << baudRatesText()
        << ".\n"
           "--port takes a serial port's path or a gateway's ADDRESS: tcp://HOST:PORT for a\n"
           "gateway that passes RTU frames through, mbap://HOST[:PORT] for one that speaks\n"
           "Modbus TCP (port 502 unless given). For an address the rate, parity and stop bits\n"
           "are the gateway's business, and the reply timeout is 1000 ms unless --timeout is\n"
           "given; connecting gives up after 3 s.\n\n"
           "Commands:\n";
    // An entry gives two lines, name with synopsis and then the indented summary, in the order of
    // the table; a new command shows up here without a change to this function.
    for (const CommandEntry &command : Commands())
        out << "  " << command.name << " " << command.synopsis << "\n      " << command.summary
            << "\n";
    // The status table repeats by hand what the commands return, so a changed exit status must be
    // changed here too. The last row is 128 plus the signal number: 1 for a hang-up gives 129, 2
    // for Ctrl-C 130, 13 for the closed output 141 and 15 for SIGTERM 143.
    out << "\nrestore and write enter service mode as the window's service button does and\n"
           "return the ballast to its previous level afterwards. --super reads the super-service\n"
           "password from standard input (first line), never from the command line.\n"
           "Written settings are not permanent until saved (restore --save).\n\n"
           "Exit status:\n"
           "  0    done; compare: the ballast equals the file (bus compare: every ballast)\n"
           "  1    compare: the ballast differs (bus compare: any); restore, write: a setting\n"
           "       did not take, was refused or skipped, or saving failed\n"
           "  2    bad options or arguments\n"
           "  3    the settings file cannot be read or written, or is refused\n"
           "  4    the port cannot be opened, or the line failed: no answer, a spoiled one, or\n"
           "       a ballast busy or failing for now (worth another try)\n"
           "  5    service mode not granted, or wrong super-service password\n"
           "  129, 130, 141, 143  stopped between two requests by a hang-up, Ctrl-C, a closed\n"
           "       standard output or SIGTERM; service level returned, port closed\n\n"
           "Messages go to standard error, prefixed \"vexo-cli: \"; results to standard output.\n"
           "-v prints every frame on the line to standard error, decoded: time, gap, direction\n"
           "(-> sent, <- received, <~ found before a request), bytes, and what they mean.\n"
           "The settings file format: docs/settings-file.md.\n";
}

void PrintVersion(std::ostream &out)
{
    out << "vexo-cli " << BuildConfig::Version << "\n";
}

} // namespace Project2::Cli

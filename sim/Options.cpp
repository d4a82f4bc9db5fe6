// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/Options.h"

#include "BuildConfig.h"
#include "sim/BallastLine.h"
#include "sim/Console.h"
#include "sim/Plant.h"

#include <functional>
#include <map>

namespace Project2::Sim {

namespace {

using Setter = std::function<std::string(Options &, const std::string &)>; // error or ""

// The parsed list goes straight into the options, so a refused value leaves addresses empty. That
// does no harm, because parseOptions hands back no options once a setter has returned an error.
std::string setAddress(Options &o, const std::string &v)
{
    std::string error;
    o.addresses = parseAddressList(v, error);
    // An empty list is the sign of failure here; error then holds the parser's reason, which is
    // appended to the message.
    if (o.addresses.empty())
        return "--address must be 1..247, a range such as 1-12 or a list such as 1,3,7-9: " + error;
    // The first address given becomes the line's own: "3,7-9" sets line.address to 3.
    o.line.address = o.addresses.front();
    return {};
}

// "[@N] REST" as the console command "[@N] COMMAND REST": an address in front stays in front.
std::string consoleCommand(const std::string &command, const std::string &value)
{
    // rfind with position 0 can match at the start alone, so this is a prefix test; an "@" further
    // on in the value does not count.
    if (value.rfind('@', 0) == 0) {
        const auto space = value.find(' ');
        // With command "fault", "@3 drop 1" splits at index 2 into "@3" and " drop 1", giving "@3
        // fault drop 1". The tail keeps its leading space, so none is added after the command. A
        // bare "@3" has no space and falls through to "fault @3".
        if (space != std::string::npos)
            return value.substr(0, space) + " " + command + value.substr(space);
    }
    return command + " " + value;
}

std::string setBaud(Options &o, const std::string &v)
{
    const auto n = parseInteger(v);
    // Two tests in one: the text must be a number, and codeFromBaud must know a code for that
    // rate. The order matters, as n may be dereferenced only once it is known to hold a value.
    if (!n || !codeFromBaud(static_cast<int>(*n)))
        return "--baud must be one of " + baudRatesText();
    o.line.baud = static_cast<int>(*n);
    return {};
}

std::string setParity(Options &o, const std::string &v)
{
    const auto p = parityFromName(v);
    if (!p)
        return "--parity must be " + parityNamesText();
    o.line.parity = *p;
    return {};
}

std::string setStopBits(Options &o, const std::string &v)
{
    // The text itself is compared, not a number, so "01" or "1.0" is refused too.
    if (v != "1" && v != "2")
        return "--stop-bits must be 1 or 2";
    o.line.stopBits = v == "1" ? SerialStopBits::One : SerialStopBits::Two;
    return {};
}

std::string setCharBits(Options &o, const std::string &v)
{
    const auto n = parseInteger(v);
    // The override is kept apart from parity and stop bits, which stay as they were set.
    if (!n || *n < 10 || *n > 12)
        return "--char-bits must be 10, 11 or 12";
    o.line.charBitsOverride = static_cast<int>(*n);
    return {};
}

std::string setSpeed(Options &o, const std::string &v)
{
    const auto f = parseNumber(v);
    // Written as !(f > 0) rather than f <= 0 so that a NaN is refused as well: every ordered
    // comparison with NaN is false, and neither f <= 0 nor f > 10000 would catch it.
    if (!f || !(*f > 0) || *f > 10000)
        return "--speed must be a number above 0, up to 10000";
    o.speed = *f;
    return {};
}

std::string setSeed(Options &o, const std::string &v)
{
    const auto n = parseInteger(v);
    // The upper bound is the largest 32-bit value, so the cast below loses nothing; zero is
    // refused.
    if (!n || *n < 1 || *n > 0xFFFFFFFFL)
        return "--seed must be 1..4294967295";
    o.seed = static_cast<std::uint32_t>(*n);
    return {};
}

// Maps each option that takes a value to the setter that checks and stores it. The short lambdas
// use the comma operator to assign or append first and then return an empty string, meaning no
// error. When an option is repeated, the plain ones keep the last value, while --script, --exec,
// --fault and --lamp add to their list.
const std::map<std::string, Setter> &valueOptions()
{
    static const std::map<std::string, Setter> options{
        {"--pty", [](Options &o, const std::string &v) { return (o.ptyLink = v, std::string()); }},
        {"--port",
         [](Options &o, const std::string &v) { return (o.portDevice = v, std::string()); }},
        {"--listen",
         [](Options &o, const std::string &v) { return (o.listen = v, std::string()); }},
        {"--address", setAddress},
        {"--baud", setBaud},
        {"--parity", setParity},
        {"--stop-bits", setStopBits},
        {"--char-bits", setCharBits},
        {"--speed", setSpeed},
        {"--seed", setSeed},
        {"--name",
         [](Options &o, const std::string &v) { return (o.typeName = v, std::string()); }},
        {"--firmware",
         [](Options &o, const std::string &v) { return (o.firmware = v, std::string()); }},
        {"--script",
         [](Options &o, const std::string &v) { return (o.scripts.push_back(v), std::string()); }},
        {"--exec",
         [](Options &o, const std::string &v) { return (o.commands.push_back(v), std::string()); }},
        {"--fault",
         [](Options &o, const std::string &v) {
             // --exec, --fault and --lamp share one list, so their commands keep the order they
             // had on the command line.
             return (o.commands.push_back(consoleCommand("fault", v)), std::string());
         }},
        {"--lamp",
         [](Options &o, const std::string &v) {
             return (o.commands.push_back(consoleCommand("lamp", v)), std::string());
         }},
    };
    return options;
}

} // namespace

// The result holds either options and an empty error, or no options and a message; the first error
// ends the parsing.
ParsedOptions parseOptions(const std::vector<std::string> &args)
{
    Options o;
    // Set before the loop so that a --firmware option replaces it.
    o.firmware = std::string("vexo-sim ") + BuildConfig::Version;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Just the first "=" splits, so "--name=a=b" gives the value "a=b". "--name=" gives an
        // empty value, which still counts as given and does not take the next argument.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            // The value must be copied out before the next line cuts it off arg.
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help and --version, so a bad option later in the list is
            // still reported.
            o.help = true;
            continue;
        }
        if (arg == "--version") {
            o.version = true;
            continue;
        }
        if (arg == "--line-timing" || arg == "--no-jitter" || arg == "--strict-line" ||
            arg == "--mbap" || arg == "--plant") {
            if (inlineValue)
                return {std::nullopt, arg + " takes no value"};
            if (arg == "--plant")
                o.plant = true;
            else if (arg == "--line-timing")
                o.lineTiming = true;
            else if (arg == "--strict-line")
                o.strictLine = true;
            else if (arg == "--mbap")
                o.mbap = true;
            else
                o.jitter = false;
            continue;
        }
        const auto option = valueOptions().find(arg);
        if (option == valueOptions().end())
            return {std::nullopt, "unknown option " + arg + " (see --help)"};
        if (!inlineValue && i + 1 >= args.size())
            return {std::nullopt, arg + " needs a value"};
        // A separate value is taken as it stands, even if it starts with "--"; the increment keeps
        // the loop from reading it again as an option.
        const std::string value = inlineValue ? *inlineValue : args[++i];
        if (const std::string error = option->second(o, value); !error.empty())
            return {std::nullopt, error};
    }
    // Decided after the loop, so the order of --plant and --address does not matter and an
    // explicit list wins over the plant's.
    if (o.addresses.empty())
        o.addresses = o.plant ? plantAddresses() : std::vector<std::uint8_t>{o.line.address};
    // Needed for the plant's default list, which does not pass through setAddress. The list must
    // not be empty here, as front() would then be undefined.
    o.line.address = o.addresses.front();
    // Returned before the line checks, so --help works without naming a line.
    if (o.help || o.version)
        return {o, {}};
    // Each test counts as 0 or 1, so the sum is the number of line kinds named; none and more than
    // one are both refused. An empty value, as in "--pty=", counts as not given.
    const int lines = !o.ptyLink.empty() + !o.portDevice.empty() + !o.listen.empty();
    if (lines != 1)
        return {
            std::nullopt,
            "give exactly one of --pty LINK, --port DEVICE and --listen HOST:PORT (see --help)"};
    if (o.mbap && o.listen.empty())
        return {std::nullopt, "--mbap goes with --listen HOST:PORT"};
    return {o, {}};
}

// The rates and parity names come from the same functions as the error messages of setBaud and
// setParity, so help and messages list the same values.
std::string helpText()
{
    std::string text =
        R"(Usage: vexo-sim --pty LINK | --port DEVICE | --listen HOST:PORT [--mbap] [options]

A VEXO UV-lamp ballast on a serial line: a Modbus RTU slave with the ballast's registers, its
lamp start sequence, measurements, counters, service login and settings with their save. With
--listen it is a ballast behind an Ethernet gateway. With an address list or --plant it is
several ballasts on one line, as the ballasts of a UV reactor are.

Line:
  --pty LINK          serve a new pseudo-terminal; LINK becomes a symlink to its slave end
                      (a stale symlink is replaced; removed again on exit)
  --port DEVICE       serve a real serial port (for example /dev/ttyUSB0)
  --listen HOST:PORT  serve a TCP port as a gateway that passes RTU frames through (masters
                      open tcp://HOST:PORT); port 0 lets the system choose, and the ready line
                      names the address; one master at a time, the newest connection wins
  --mbap              with --listen: speak Modbus TCP (MBAP header, the slave address as unit
                      id; masters open mbap://HOST:PORT)
  --address N         slave address, 1..247 (default 100); a range or list (1-12, 1,3,7-9)
                      puts a ballast at each address on the one line, the first one given
                      being the console's (see "A line of several ballasts" below)
  --baud N            )" +
        baudRatesText() + R"(
                      (default 9600)
  --parity P          )" +
        parityNamesText() + R"( (default none)
  --stop-bits N       1 or 2 (default 1)
  --line-timing       replies leave as a real line would deliver them: t3.5 after the request,
                      and not before their wire time at the configured rate has passed
  --char-bits N       bits per character for that timing (10, 11, 12); a pty carries no parity,
                      so this stands in for it (default: start + 8 + parity + stop bits)
  --strict-line       on a pty, hear the master only when the rate and stop bits it programmed
                      are the ballast's own, as a ballast at other settings hears only garbage
                      (a pty keeps no parity: a parity mismatch cannot be shown this way)

Ballast:
  --plant             a UV reactor of twelve ballasts at 1-12 (or at the --address list):
                      lamp hours differ by address, the 4th ballast's lamp is worn (75 %, flag
                      9, low current), the 9th's does not ignite (critical error, flag 3); see
                      PLANT below
  --lamp "[@N] KIND"  the same as --exec "[@N] lamp KIND", e.g. --lamp "@3 worn 70"
  --speed F           the ballast's clock runs F times faster (default 1)
  --name TEXT         type name, up to 32 characters (registers 30065-30080)
  --firmware TEXT     firmware version text, up to 40 characters (30081-30100)
  --seed N            seed of the measurement noise and of random faults
  --no-jitter         measurements without noise

Start-up commands:
  --script FILE       run the console commands of FILE (one a line, # starts a comment) before
                      the ready line; an error stops the simulator with a message
  --exec COMMAND      run one console command, after the scripts
  --fault "KIND ARGS" the same as --exec "fault KIND ARGS", e.g. --fault "crc 0.05"; an "@N"
                      in front is for the ballast at N: --fault "@3 drop 1"

  --help              this text
  --version           program version

Once the line is open, "vexo-sim: ready on LINK" is printed. Standard input takes console
commands while it runs; end of input leaves the simulator running. SIGTERM or SIGINT end it.

A line of several ballasts: each ballast has its own registers, lamp, hours, marks, faults,
write log and counters; only the one addressed answers, and a request to an address no ballast
has goes unanswered, as on an RS-485 line. The line's timing is shared: one t3.5 count for the
line. A ballast saved to another address moves there; saved to another rate, parity or stop
bits, it hears only noise, as the line keeps its settings.

)";
    text += plantHelp();
    text += "\n";
    text += Console::commandHelp();
    return text;
}

} // namespace Project2::Sim

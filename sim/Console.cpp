// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/Console.h"

#include "model/RegisterMap.h"
#include "sim/RegisterFile.h"

#include <charconv>
#include <cstdio>

namespace Project2::Sim {

namespace {

// Turns one typed line into an action on a simulated ballast, the line or the host, and answers
// with a reply that starts with "ok" or "error". execute() strips the line end and either runs the
// text on the selected ballast or takes an "@" prefix off first. executeOn() then sets mTarget,
// and command() picks a handler by the first word. model(), engine() and faults() all index the
// line by mTarget, so it must be set before a handler runs. mSelected changes only in select(), so
// an "@" command leaves the selection as it was.
constexpr long DefaultWornPercent = 80;

// The words are views into `line`, so they are valid only as long as the caller's text. A run of
// blanks and tabs is one separator, and a blank line gives no words.
std::vector<std::string_view> splitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            ++j;
        // Trailing blanks end the line with j == i. Without this test an empty word would be
        // added, and callers that take front() of the first word rely on there being none.
        if (j > i)
            words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// The text after the first word, as typed (identity texts may hold spaces).
std::string_view restAfterCommand(std::string_view line)
{
    // Uses the same separators as splitWords(), so the word skipped here is its w[0]. "name  A"
    // gives " A", and "name" alone gives an empty text, since i stops at line.size().
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t')
        ++i;
    if (i < line.size())
        ++i; // exactly one separator, so leading spaces of the text are kept
    return line.substr(i);
}

// Matches the exact lower-case words. Callers must test the optional before its value, because
// "off" is a valid answer that holds false.
std::optional<bool> parseOnOff(std::string_view word)
{
    if (word == "on")
        return true;
    if (word == "off")
        return false;
    return std::nullopt;
}

// The number is a bit position in a 16-bit word. Hex works too, as in parseInteger(): "0xF" is 15,
// while 16 is refused.
std::optional<int> parseFlagBit(std::string_view word)
{
    const auto n = parseInteger(word);
    if (!n || *n < 0 || *n > 15)
        return std::nullopt;
    return static_cast<int>(*n);
}

// A 16-bit register value: 0..65535, or -32768..-1 for its two's complement.
std::optional<std::uint16_t> parseRegisterValue(std::string_view word)
{
    const auto v = parseInteger(word);
    if (!v || *v < -32768 || *v > 65535)
        return std::nullopt;
    // The cast wraps modulo 65536, so -1 is stored as 65535 and -32768 as 32768. The range check
    // has to come first, or 65536 would silently become 0.
    return static_cast<std::uint16_t>(*v);
}

// Commands of the line and the program, not of one ballast on it.
bool isLineCommand(std::string_view cmd)
{
    // Asked only after an "@" prefix. Under "@all" such a command would run once for each ballast,
    // for example unplugging the line several times. A new command that acts on mLine or mHost as
    // a whole belongs in this list.
    return cmd == "noise" || cmd == "unplug" || cmd == "speed" || cmd == "quit" || cmd == "help" ||
           cmd == "ballast" || cmd == "ballasts";
}

std::string formatProbability(double p)
{
    // %g keeps at most six significant digits and drops trailing zeros, so 1.0 prints as "1" and
    // 0.25 as "0.25". speed() uses it for the clock factor too.
    char text[32];
    std::snprintf(text, sizeof text, "%g", p);
    return text;
}

} // namespace

// The sign and the 0x prefix are taken off by hand, since std::from_chars accepts neither a '+'
// nor a hex prefix. "-0x10" becomes negative, base 16 and "10", which gives -16.
std::optional<long> parseInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // Needs at least one character after the prefix. "0x" alone stays decimal, where parsing stops
    // at the 'x' and the text is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops without an error at the first character it can't use, so "12abc" would pass
    // as 12 if `end` were not compared. A number too large for long comes back as an error in
    // `ec`.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

// Takes from_chars' own number format, so "1e-2" works but "+1" and hex do not. The range is left
// to the caller.
std::optional<double> parseNumber(std::string_view text)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A text that reads as a number is judged as a number only; the cell names are tried when
// parseInteger() gives nothing.
std::optional<int> parseRegister(std::string_view text)
{
    if (const auto n = parseInteger(text)) {
        // Must come before the cast to int. Where long has 64 bits, 4295007297 would otherwise be
        // cut down to 40001 and reach a real register.
        if (*n < 0 || *n > 65535)
            return std::nullopt;
        const int reg = static_cast<int>(*n);
        if (isInputNumber(reg) || isHoldingNumber(reg))
            return reg;
        return std::nullopt;
    }
    // The comparison is exact, including case. Names that share a register lead to the same
    // address.
    for (const auto &named : RegisterMap::AllCells)
        if (text == named.name)
            return named.cell->GetAddress();
    return std::nullopt;
}

// The view refers to a string literal, so it stays valid for the whole run. The ranges in the text
// repeat checks made in the handlers below, so a changed limit has to be changed in both places.
std::string_view Console::commandHelp()
{
    return R"(Console commands (one a line; each is answered by one line "ok ..." or "error <reason>"):
  get REG                     value of a register (number 30001-30100, 40001-40046, or cell name)
  set REG VALUE               store a value, bypassing the ballast's checks; VALUE is 0..65535,
                              -32768..-1 or 0x hex. Measured registers (voltage, power, temperature,
                              current, state, flags, frequencies, levels, time before start) stay
                              pinned to VALUE until released; the ballast reacts to pinned values
                              (150 V is a mains fault, 95 'C an overheat)
  release REG|all             return pinned registers to the ballast's own values
  state CODE|release          pin the reported operating state (0-15, or any 16-bit code)
  flag N on|off               show error flag N (0-15) as a current error
  capture N on|off            set or clear captured error flag N
  leakage from|in on|off      a leakage that the next leakage check (from / inside the lamp cable) finds
  lamp good|no-ignition|worn [P]
                              the lamp on the ballast's output. no-ignition: it does not strike;
                              the ballast heats and tries 3 times, then stays in critical error
                              (state 8) with flag 3 until it is switched off. worn P (0..100,
                              default 80): its arc voltage rises with wear, so the lamp current
                              falls (with current stabilisation the power rises); beyond 60 the
                              ballast cannot hold its set-point, both fall short and flag 9 shows.
                              good: a new lamp. Alone: the lamp's condition
  silent on|off               hear nothing on the line, as with a cut cable
  fault KIND [ARG] P          inject KIND into replies with probability P (0..1)
  fault KIND next N [skip M] [ARG]
                              let M replies pass, then inject KIND into the next N it applies to
                              KIND: crc, noise, short, trailing, wrong-id, wrong-function,
                              bytecount-short, bytecount-long (reads), echo (writes): the ballast
                              has carried out the request, only its reply is spoiled;
                              late [MS]: the reply comes MS ms late (default 2000), later
                              replies may overtake it; exception [CODE]: answered with exception
                              CODE (default 4), not carried out; drop: the request arrives
                              damaged, is not carried out and not answered
  fault clear                 stop injecting
  fault                       list what is armed
  noise N                     N random bytes (1-512) on the line now, between frames, as a
                              disturbance on the bus would put them there
  fail-save next              the next save ends in failure (saving state 0xFFFF)
  writelog on|off             start (empty) or stop the log of accepted writes from the line
  writes                      "ok W REG VALUE W REG VALUE ..." of the logged writes, oldest first;
                              empties the log
  stats                       request, reply, per-function, fault and gap-violation counts (gap
                              violations, reply lag and collisions are the line's)
  name TEXT                   type name (30065-30080, up to 32 ISO 8859-1 characters)
  version TEXT                firmware version text (30081-30100, up to 40 characters)
  jitter on|off               measurement noise
  speed FACTOR                run the ballast's clock FACTOR times faster
  power-cycle                 mains off and on: unsaved settings are lost, the login ends
  unplug [MS]                 close the pty and open a new one at the same link after MS ms
                              (with --listen: drop the connection, stop listening for MS ms)
  help                        this list
  quit                        stop the simulator

A line of several ballasts (--address 1-12, --plant):
  ballast [N]                 the commands that follow go to the ballast at address N (at first
                              to the first one given); alone: the address selected
  ballasts                    the addresses on the line, in the order given
  @N COMMAND                  COMMAND for the ballast at address N alone, e.g. "@7 silent on"
  @all COMMAND                COMMAND for each ballast in turn; the reply is "ok", or each one's
                              "@N ..." after the "ok", or the first refusal with its "@N:"
  noise, unplug, speed and quit act on the line and take no @N.
)";
}

std::string Console::execute(std::string_view line)
{
    // splitWords() does not treat '\r' or '\n' as separators, so a line from a CRLF file would end
    // in a word like "on\r" that matches nothing.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    const Words w = splitWords(line);
    if (w.empty())
        return "error empty command";
    // mSelected is read afresh for each line, so `ballast 7` takes effect from the next line on.
    if (w[0].front() != '@')
        return executeOn(mSelected, line);

    // The text itself is passed on, not the split words, because name and version need their
    // spaces as typed.
    const std::string_view rest = restAfterCommand(line);
    const Words inner = splitWords(rest);
    if (inner.empty())
        return "error usage: @N COMMAND or @all COMMAND";
    // Also keeps "@N ballast M" from changing the selection from within an addressed command.
    if (isLineCommand(inner[0]))
        return "error " + std::string(inner[0]) + " is for the whole line: give it without " +
               std::string(w[0]);
    if (w[0] == "@all")
        return executeOnAll(rest);
    // substr(1) drops the '@'. "@" alone or "@x" yields no address, hence no index, and ends in
    // the same reply as an address that is not on the line.
    const auto address = parseInteger(w[0].substr(1));
    const auto index = address ? mLine.indexAt(static_cast<int>(*address)) : std::nullopt;
    if (!index)
        return "error no ballast at address " + std::string(w[0].substr(1)) + " (the line has " +
               mLine.describeAddresses() + ")";
    return executeOn(*index, rest);
}

// Sets the ballast for the whole command. mTarget is not restored afterwards, as execute() reaches
// command() only through here or through executeOnAll(), which calls this for each ballast.
std::string Console::executeOn(std::size_t ballast, std::string_view line)
{
    mTarget = ballast;
    return command(line);
}

// "ok" when each ballast answered a bare "ok", else what each said after its "ok" ("ok @1 230
// @2 231"); the first refusal ends it, naming the ballast.
std::string Console::executeOnAll(std::string_view line)
{
    std::string payloads;
    bool bare = true;
    // Ballasts are served in line order. When one refuses, those before it have already carried
    // out the command and are not rolled back, and those after it never see it.
    for (std::size_t i = 0; i < mLine.size(); ++i) {
        const std::string reply = executeOn(i, line);
        const std::string at = "@" + std::to_string(mLine[i].address());
        // rfind with position 0 tests only the start of the reply. The part after the first space
        // replaces the "error" word, so "error usage: ..." becomes "error @2: usage: ...". With no
        // space, npos + 1 is 0 and the whole reply is kept.
        if (reply.rfind("ok", 0) != 0)
            return "error " + at + ": " + reply.substr(reply.find(' ') + 1);
        bare = bare && reply == "ok";
        // substr(2) cuts "ok" but keeps the space after it, so "ok 230" from address 1 adds " @1
        // 230". A bare "ok" adds just " @1", which shows up only if another ballast had something
        // to say.
        payloads += " " + at + reply.substr(2);
    }
    return bare ? "ok" : "ok" + payloads;
}

// Picks the handler by exact first word. Commands tested together with w.size() == 1 take no
// arguments; with extra words they fall through to the last reply.
std::string Console::command(std::string_view line)
{
    const Words w = splitWords(line);
    if (w.empty())
        return "error empty command";
    const std::string_view cmd = w[0];

    if (cmd == "get")
        return get(w);
    if (cmd == "set")
        return set(w);
    if (cmd == "release")
        return release(w);
    if (cmd == "state")
        return state(w);
    if (cmd == "flag")
        return flag(w, false);
    if (cmd == "capture")
        return flag(w, true);
    if (cmd == "leakage")
        return leakage(w);
    if (cmd == "fault")
        return fault(w);
    // Gets the raw rest of the line instead of the words, so inner and leading spaces survive.
    // With nothing after the command, the text passed is empty.
    if (cmd == "name")
        return identity(restAfterCommand(line), false);
    if (cmd == "version")
        return identity(restAfterCommand(line), true);
    if (cmd == "writes" && w.size() == 1)
        return writes();
    if (cmd == "stats" && w.size() == 1)
        return stats();
    if (cmd == "unplug")
        return unplug(w);
    if (cmd == "noise")
        return noise(w);
    if (cmd == "speed")
        return speed(w);
    if (cmd == "lamp")
        return lamp(w);
    if (cmd == "ballast")
        return select(w);
    if (cmd == "ballasts" && w.size() == 1) {
        std::string out = "ok";
        for (std::size_t i = 0; i < mLine.size(); ++i)
            out += " " + std::to_string(mLine[i].address());
        return out;
    }
    if (cmd == "fail-save") {
        if (w.size() != 2 || w[1] != "next")
            return "error usage: fail-save next";
        model().failNextSave();
        return "ok";
    }
    if (cmd == "silent" || cmd == "writelog" || cmd == "jitter") {
        // A wrong number of words and a wrong word both leave `on` empty, so one usage reply
        // covers both. The size is tested before w[1] is read.
        const auto on = w.size() == 2 ? parseOnOff(w[1]) : std::nullopt;
        if (!on)
            return "error usage: " + std::string(cmd) + " on|off";
        if (cmd == "silent")
            engine().setSilent(*on);
        else if (cmd == "writelog")
            engine().setWriteLog(*on);
        else
            model().setJitter(*on);
        return "ok";
    }
    if (cmd == "power-cycle" && w.size() == 1) {
        model().powerCycle();
        return "ok";
    }
    // A reply must fit on one line, so this names the commands instead of returning commandHelp().
    // A new command needs its name added here as well.
    if (cmd == "help")
        return "ok commands: get set release state flag capture leakage lamp silent fault "
               "fail-save noise writelog writes stats name version jitter speed power-cycle unplug "
               "ballast ballasts help quit; @N COMMAND or @all COMMAND for other ballasts "
               "(vexo-sim --help describes them)";
    if (cmd == "quit" && w.size() == 1) {
        // The host is optional. Without one there is nothing to stop, but the command is still
        // answered.
        if (mHost)
            mHost->quit();
        return "ok bye";
    }
    return "error unknown command '" + std::string(cmd) + "' (try help)";
}

std::string Console::get(const Words &w)
{
    if (w.size() != 2)
        return "error usage: get REGISTER";
    const auto reg = parseRegister(w[1]);
    if (!reg)
        return "error no register " + std::string(w[1]) +
               " (30001-30100, 40001-40046 or a cell name)";
    // Dereferences the model's answer without a test, so each number that parseRegister() lets
    // through must be one the model can read.
    return "ok " + std::to_string(*model().get(*reg));
}

std::string Console::set(const Words &w)
{
    if (w.size() != 3)
        return "error usage: set REGISTER VALUE";
    const auto reg = parseRegister(w[1]);
    if (!reg)
        return "error no register " + std::string(w[1]) +
               " (30001-30100, 40001-40046 or a cell name)";
    const auto value = parseRegisterValue(w[2]);
    if (!value)
        return "error value " + std::string(w[2]) + " is not a 16-bit number";
    // Reached only when both register and value have parsed, so a refused line changes nothing.
    // "-5" arrives here as 65531.
    model().set(*reg, *value);
    return "ok";
}

std::string Console::release(const Words &w)
{
    if (w.size() != 2)
        return "error usage: release REGISTER|all";
    // Tested before parseRegister(), which would look for a cell called "all". This form answers
    // "ok" even when nothing was pinned, while releasing a single unpinned register is an error.
    if (w[1] == "all") {
        model().releaseAll();
        return "ok";
    }
    const auto reg = parseRegister(w[1]);
    if (!reg)
        return "error no register " + std::string(w[1]);
    if (!model().release(*reg))
        return "error register " + std::to_string(*reg) + " is not pinned";
    return "ok";
}

std::string Console::state(const Words &w)
{
    if (w.size() != 2)
        return "error usage: state CODE|release";
    // Works on the same register and through the same model calls as set() and release(), so
    // `release` with that register also undoes `state CODE`.
    const int reg = SystemState.GetAddress();
    if (w[1] == "release") {
        // The result is ignored on purpose of the reply: "state release" answers "ok" whether or
        // not the state was pinned.
        model().release(reg);
        return "ok";
    }
    const auto code = parseRegisterValue(w[1]);
    if (!code)
        return "error state " + std::string(w[1]) + " is not a 16-bit number";
    model().set(reg, *code);
    return "ok";
}

std::string Console::flag(const Words &w, bool captured)
{
    // The word count is checked before w[1] and w[2] are read. `flag` and `capture` share this
    // parsing, and `captured` decides which model call follows and which name the usage text
    // shows.
    const auto n = w.size() == 3 ? parseFlagBit(w[1]) : std::nullopt;
    const auto on = w.size() == 3 ? parseOnOff(w[2]) : std::nullopt;
    if (!n || !on)
        return std::string("error usage: ") + (captured ? "capture" : "flag") +
               " N on|off (N = 0..15)";
    if (captured)
        model().setCaptured(*n, *on);
    else
        model().forceFlag(*n, *on);
    return "ok";
}

std::string Console::leakage(const Words &w)
{
    const auto on = w.size() == 3 ? parseOnOff(w[2]) : std::nullopt;
    // The order matters: `on` is empty unless there are three words, so w[1] is read only when it
    // exists.
    if (!on || (w[1] != "from" && w[1] != "in"))
        return "error usage: leakage from|in on|off";
    model().setLeakage(
        w[1] == "from" ? BallastModel::Leakage::FromCable : BallastModel::Leakage::InCable, *on);
    return "ok";
}

// fault KIND [PARAM] P | fault KIND [PARAM] next N [skip M] [PARAM]: the parameter of late and
// exception may stand before or after the count, and may be left out.
std::string Console::fault(const Words &w)
{
    if (w.size() == 1)
        return "ok " + faults().describeArmed();
    // Has to come before the kind lookup, which would take "clear" for the name of a fault.
    if (w.size() == 2 && w[1] == "clear") {
        faults().clear();
        return "ok";
    }
    const auto kind = faultKindFromName(w[1]);
    if (!kind)
        return "error unknown fault '" + std::string(w[1]) +
               "' (crc, noise, late, short, exception, trailing, wrong-id, wrong-function, "
               "bytecount-short, bytecount-long, echo, drop)";
    const std::string usage = "error usage: fault " + std::string(w[1]) +
                              (*kind == FaultKind::Late        ? " [MS]"
                               : *kind == FaultKind::Exception ? " [CODE]"
                                                               : "") +
                              " P | fault " + std::string(w[1]) + " next N [skip M]" +
                              (*kind == FaultKind::Late        ? " [MS]"
                               : *kind == FaultKind::Exception ? " [CODE]"
                                                               : "");

    // Counts after "next" and "skip" are picked out, and the other words collect in `bare` in
    // their order. That lets the parameter stand on either side: "late 800 next 2 skip 1" gives
    // next 2, skip 1 and bare {"800"}.
    std::optional<long> next;
    long skip = 0;
    std::vector<std::string_view> bare;
    for (std::size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "next" || w[i] == "skip") {
            const auto n = i + 1 < w.size() ? parseInteger(w[i + 1]) : std::nullopt;
            if (!n || *n < 0)
                return "error " + std::string(w[i]) + " needs a count of 0 or more";
            if (w[i] == "next")
                next = *n;
            else
                skip = *n;
            // Steps over the count just read, which would otherwise land in `bare` as well.
            ++i;
        } else {
            bare.push_back(w[i]);
        }
    }

    const bool takesParameter = faultTakesParameter(*kind);
    // With "next" a single bare word must be the parameter; without it a probability is needed
    // too, so only two words include a parameter. "late 0.5" is thus a probability of 0.5, and
    // "late 800 0.5" a delay of 800 with that probability.
    const std::size_t parameters = takesParameter && bare.size() == (next ? 1u : 2u) ? 1 : 0;
    // Demands the exact number of bare words: the parameter if given, plus one probability when
    // there is no "next". "crc 5 0.1" fails here, because crc takes no parameter and two words
    // remain.
    if (bare.size() != parameters + (next ? 0 : 1))
        return usage;
    int parameter = defaultFaultParameter(*kind);
    if (parameters == 1) {
        const bool late = *kind == FaultKind::Late;
        // A word that is not a number becomes -1, which lies below both lower limits and so gets
        // the same range error.
        const long value = parseInteger(bare[0]).value_or(-1);
        if (value < (late ? 0 : 1) || value > (late ? 60000 : 255))
            return late ? "error the delay must be 0..60000 ms"
                        : "error the exception code must be 1..255";
        parameter = static_cast<int>(value);
    }
    if (next) {
        faults().armNext(*kind, *next, parameter, skip);
        return "ok";
    }
    // The probability follows the parameter, so it is bare[1] when there is one and bare[0]
    // otherwise.
    const auto p = parseNumber(bare[parameters]);
    // "fault late 800" has one bare word, so 800 is read as a probability and refused. The hint
    // then suggests "fault late 800 1", since a delay was probably meant.
    if (!p || *p < 0 || *p > 1)
        return "error the probability must be a number from 0 to 1" +
               std::string(takesParameter && bare.size() == 1
                               ? " (to give the parameter too: fault " + std::string(w[1]) + " " +
                                     std::string(bare[0]) + " 1)"
                               : "");
    // Without "next" there is no count for a skip to precede. Returning before armProbability()
    // leaves the armed faults as they were; "skip 0" equals the default and passes.
    if (skip != 0)
        return "error skip goes with next N only";
    faults().armProbability(*kind, *p, parameter);
    return "ok";
}

std::string Console::identity(std::string_view text, bool firmware)
{
    // The setters return an error text when they refuse and nothing when they accept, so a value
    // in `error` means failure.
    const auto error = firmware ? model().setFirmware(text) : model().setTypeName(text);
    if (error)
        return "error " + *error;
    return "ok";
}

std::string Console::writes()
{
    // A bare "ok" means that no writes were logged since the log was last taken.
    std::string out = "ok";
    for (const auto &[reg, value] : engine().takeWrites())
        out += " W " + std::to_string(reg) + " " + std::to_string(value);
    return out;
}

std::string Console::select(const Words &w)
{
    // `ballast` is refused after an "@", so mTarget equals mSelected whenever this runs.
    if (w.size() == 1)
        return "ok " + std::to_string(mLine[mSelected].address());
    const auto address = w.size() == 2 ? parseInteger(w[1]) : std::nullopt;
    if (!address)
        return "error usage: ballast [N]";
    const auto index = mLine.indexAt(static_cast<int>(*address));
    if (!index)
        return "error no ballast at address " + std::string(w[1]) + " (the line has " +
               mLine.describeAddresses() + ")";
    // Assigned only once the address is found, so a failed `ballast N` keeps the former selection.
    mSelected = *index;
    return "ok";
}

std::string Console::lamp(const Words &w)
{
    // Starts from the present condition, so separate commands add up: "lamp worn 60" followed by
    // "lamp no-ignition" leaves both set, and "lamp" then reports "ok no-ignition worn 60". Only
    // "good" replaces the whole condition.
    LampCondition lamp = model().lamp();
    if (w.size() == 1) {
        std::string out = "ok";
        if (lamp == LampCondition{})
            out += " good";
        if (!lamp.ignites)
            out += " no-ignition";
        if (lamp.wornPercent > 0)
            out += " worn " + std::to_string(lamp.wornPercent);
        return out;
    }
    const std::string usage = "error usage: lamp [good|no-ignition|worn [PERCENT]] (0..100, "
                              "default " +
                              std::to_string(DefaultWornPercent) + ")";
    if (w[1] == "good" && w.size() == 2) {
        lamp = {};
    } else if (w[1] == "no-ignition" && w.size() == 2) {
        lamp.ignites = false;
    } else if (w[1] == "worn" && w.size() <= 3) {
        // The default is converted to the same optional type as a parsed number, so both go
        // through one range check.
        const auto percent = w.size() == 3 ? parseInteger(w[2]) : DefaultWornPercent;
        if (!percent || *percent < 0 || *percent > 100)
            return usage;
        lamp.wornPercent = static_cast<int>(*percent);
    } else {
        return usage;
    }
    // The only write to the model, reached after the checks, so a refused form leaves the lamp
    // unchanged.
    model().setLamp(lamp);
    return "ok";
}

std::string Console::stats()
{
    std::string out = "ok ";
    // The address, like the collisions at the end, appears only with several ballasts, so the
    // reply for a single one stays shorter.
    if (mLine.several())
        out += "address=" + std::to_string(mLine[mTarget].address()) + " ";
    out += engine().describeStats(mLine.stats()) +
           " faults=" + std::to_string(faults().injectedTotal());
    const std::string perKind = faults().describeInjected();
    if (!perKind.empty())
        out += " (" + perKind + ")";
    // Read through the same model call as the `get` command, so both show the same number.
    out += " uart-errors=" + std::to_string(*model().get(UartErrors_Pcs.GetAddress()));
    if (mLine.several())
        out += " collisions=" + std::to_string(mLine.stats().collisions);
    return out;
}

std::string Console::unplug(const Words &w)
{
    if (w.size() > 2)
        return "error usage: unplug [MS]";
    long ms = 0;
    if (w.size() == 2) {
        const auto n = parseInteger(w[1]);
        if (!n || *n < 0 || *n > 600000)
            return "error usage: unplug [MS] (0..600000)";
        ms = *n;
    }
    // Tested after the arguments, so bad syntax gets the usage text even without a host. With one,
    // its reply is returned unchanged and must already start with "ok" or "error".
    if (!mHost)
        return "error no line to unplug";
    return mHost->unplug(std::chrono::milliseconds(ms));
}

std::string Console::noise(const Words &w)
{
    const auto n = w.size() == 2 ? parseInteger(w[1]) : std::nullopt;
    // The lower limit also protects the cast to size_t below, which would turn a negative count
    // into a huge one.
    if (!n || *n < 1 || *n > 512)
        return "error usage: noise N (1..512 bytes)";
    if (!mHost)
        return "error no line";
    // The bytes come from the selected ballast's injector although they disturb the whole line;
    // `noise` takes no "@", so the target is the selected ballast.
    return mHost->sendRaw(faults().noise(static_cast<std::size_t>(*n)));
}

std::string Console::speed(const Words &w)
{
    if (!mHost)
        return "error no clock";
    if (w.size() == 1)
        return "ok " + formatProbability(mHost->speed());
    const auto f = w.size() == 2 ? parseNumber(w[1]) : std::nullopt;
    // Written as !(*f > 0) so that NaN, which from_chars can read, is refused too; *f <= 0 would
    // be false for it.
    if (!f || !(*f > 0) || *f > 10000)
        return "error usage: speed FACTOR (above 0, up to 10000)";
    mHost->setSpeed(*f);
    return "ok";
}

} // namespace Project2::Sim

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli bus scan | status [--json] | backup DIR | compare FILE | watch [--csv]: every ballast
// on the line, at the line's settings, each reached by its own address through the one port.
#include "backup/DeviceSettings.h"
#include "backup/SettingsCompare.h"
#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/FileLoading.h"
#include "cli/LineConnection.h"
#include "cli/PrintableText.h"
#include "model/IsoTime.h"
#include "model/StateNames.h"
#include "session/BatchBackup.h"
#include "session/BusPoller.h"
#include "session/BusSweep.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <set>
#include <sstream>

namespace Project2::Cli {

namespace {

// "1-12", "1,3,7-9": addresses 1..247, rising, once each; empty when the text is not one.
std::vector<int> parseAddresses(const std::string &text)
{
    // The set gives both the rising order and the single occurrence: "7-9,1,8" comes out as 1, 7,
    // 8, 9.
    std::set<int> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        // The search starts at index 1 so that a leading minus stays with its number: "-5" goes
        // whole to ParseInteger and fails the range. In "1-12" the dash is at 1, giving "1" and
        // "12". In "7" there is none, substr takes the whole item and the range is 7 to 7.
        const auto dash = item.find('-', 1);
        const auto from = ParseInteger(item.substr(0, dash), MinSlaveAddress, MaxSlaveAddress);
        const auto to = dash == std::string::npos
                            ? from
                            : ParseInteger(item.substr(dash + 1), MinSlaveAddress, MaxSlaveAddress);
        // One bad item voids the whole list: "1-3,300" and "9-7" both give an empty result, never
        // the part that could be read. RunBus takes the empty result as a usage mistake.
        if (!from || !to || *to < *from)
            return {};
        for (long a = *from; a <= *to; ++a)
            out.insert(static_cast<int>(a));
    }
    return {out.begin(), out.end()};
}

// `answerWaitMs`: --answer-wait (negative when not given), the extra wait for each silent address
// on a line that answers late (an adapter's long latency timer, a radio link, a busy gateway).
BusSweep::Options sweepOptions(LineConnection &connection, long answerWaitMs)
{
    // Fields not set here keep the defaults of BusSweep::Options. The timeout is the one the link
    // already uses, so sweep and later requests agree on it.
    BusSweep::Options o;
    const LineOptions &line = connection.line();
    o.line = LineSettings{line.baud, line.parity, line.stopBits};
    o.network = ModbusClient::IsNetworkPort(line.port);
    o.fullTimeoutMs = connection.link().ConnectionTimeout;
    // Zero is a valid --answer-wait, so only a negative value means "not given" and leaves both
    // default allowances alone. The same wait goes to the serial and the network allowance,
    // whichever kind of port is open.
    if (answerWaitMs >= 0) {
        o.answerAllowance = std::chrono::milliseconds(answerWaitMs);
        o.networkAllowance = std::chrono::milliseconds(answerWaitMs);
    }
    return o;
}

// Rounded to one decimal: 1234 ms becomes "1.2 s".
std::string seconds(std::chrono::milliseconds t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(t.count()) / 1000.0);
    return text;
}

// Type and firmware are text from the ballast, so they pass through PrintableText before they
// reach a terminal.
std::string foundLine(const SweptBallast &b)
{
    return "address " + std::to_string(b.address) + ": \"" + PrintableText(b.deviceType) + "\" (" +
           PrintableText(b.firmware) + ")" +
           (b.exceptionAnswer ? " answered with an exception" : "");
}

// The ballasts to work on: those of --addresses, or those a sweep finds (reported on err).
struct Targets
{
    // Has at least one entry whenever exit is ExitOk: RunBus has refused an empty --addresses
    // list, and an empty sweep sets exit.
    std::vector<int> addresses;
    int exit = ExitOk; // not ExitOk: stop with it
};

// A given list is taken as it stands, without asking the line whether those addresses answer;
// silent ones show up later in the command itself. Otherwise a sweep fills the list. Its messages
// go to err, so that standard output holds nothing but the command's own lines, JSON or CSV.
Targets targets(CommandContext &c, LineConnection &connection,
                const std::optional<std::string> &given, long answerWaitMs)
{
    Targets t;
    if (given) {
        t.addresses = parseAddresses(*given);
        return t;
    }
    BusSweep sweep(connection.link(), sweepOptions(connection, answerWaitMs));
    const SweepReport report = sweep.run(c.stop);
    // A cancelled sweep is dropped whole: the command does not go on with the ballasts found up to
    // then.
    if (report.cancelled) {
        t.exit = ExitInterrupted;
        return t;
    }
    if (!report.lineError.empty()) {
        c.err << "vexo-cli: bus: " << report.lineError << "\n";
        t.exit = ExitLine;
        return t;
    }
    for (const SweptBallast &b : report.found)
        t.addresses.push_back(b.address);
    // Gives a sweep the same rising order as parseAddresses gives a typed list, whatever order the
    // report has.
    std::sort(t.addresses.begin(), t.addresses.end());
    c.err << "vexo-cli: bus: " << BallastCount(t.addresses.size()) << " answered in "
          << seconds(report.elapsed) << "\n";
    // Stopping here matters: with no addresses the loops of runStatus, runBackup and runCompare
    // would do nothing and return ExitOk.
    if (t.addresses.empty()) {
        c.err << "vexo-cli: bus: no ballast answers at " << DescribeLine(c.line) << "\n";
        t.exit = ExitLine;
    }
    return t;
}

// A cell missing from the snapshot reads as 0, which looks like a real measurement. Callers
// therefore check lastGood before they print any of these values.
std::uint16_t reg(const PolledBallast &b, const VexoDataClass &cell)
{
    return b.snapshot.value(cell).value_or(0);
}

// Starts as an explicit array so that a word without flags is written as [] and not as null.
nlohmann::ordered_json flagList(std::uint16_t word)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const std::string_view name : StateNames::SetFlagNames(word))
        list.push_back(std::string(name));
    return list;
}

// No named flag set gives "none", so the field is never blank.
std::string flagText(std::uint16_t word)
{
    std::string text;
    for (const std::string_view name : StateNames::SetFlagNames(word))
        text += (text.empty() ? "" : ",") + std::string(name);
    return text.empty() ? "none" : text;
}

// A code without a name keeps its number in the text, for example "unknown state 99".
std::string stateName(std::uint16_t code)
{
    const std::string_view name = StateNames::SystemStateName(code);
    return name.empty() ? "unknown state " + std::to_string(code) : std::string(name);
}

// Three decimals keep every milliampere: 450 gives "0.450". The largest register value, 65535,
// gives "65.535", well within the buffer.
std::string amperes(std::uint16_t mA)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", mA / 1000.0);
    return text;
}

// The address and "answering" are always present. A ballast without a good reading gets only these
// two, so a reader must expect the other keys to be absent. One that has a good reading but failed
// its last request still gets the snapshot's values, with "answering" false.
nlohmann::ordered_json statusJson(const PolledBallast &b)
{
    nlohmann::ordered_json o;
    o["address"] = b.snapshot.slave;
    o["answering"] = !b.lastGood ? false : b.lastOutcome.done();
    if (!b.lastGood)
        return o;
    o["type"] = b.snapshot.deviceName;
    o["firmware"] = b.snapshot.softVersion;
    const std::uint16_t state = reg(b, SystemState);
    // In JSON a code without a name gets a null name beside the number; the "unknown state" text
    // of stateName() is for people only.
    o["state"] = {{"code", state},
                  {"name", StateNames::SystemStateName(state).empty()
                               ? nlohmann::ordered_json()
                               : nlohmann::ordered_json(stateName(state))}};
    o["mains_voltage_volts"] = reg(b, ACVoltage_V);
    o["power_watts"] = reg(b, LoadACPower_Wt);
    o["lamp_current_amperes"] = reg(b, LampCurrent_mA) / 1000.0;
    // The register holds a signed temperature in an unsigned word. Without the cast 65531 would be
    // printed instead of -5.
    o["temperature_celsius"] = static_cast<std::int16_t>(reg(b, Temperature_Deg));
    o["lamp_hours"] = reg(b, LampResource_Hours);
    o["ballast_hours"] = reg(b, VexoResource_Hours);
    o["flags"] = flagList(reg(b, ErrorsFlags));
    o["captured_flags"] = flagList(reg(b, CaptureErrorsFlags));
    return o;
}

// Stricter than statusJson: when the last request failed, the line says "no answer" and leaves out
// the older values, since plain text has no separate field to mark them as old.
std::string statusLine(const PolledBallast &b)
{
    std::string line = "address " + std::to_string(b.snapshot.slave) + ":";
    if (!b.lastGood || !b.lastOutcome.done())
        return line + " no answer";
    return line + " \"" + PrintableText(b.snapshot.deviceName) + "\" (" +
           PrintableText(b.snapshot.softVersion) + ") state=\"" + stateName(reg(b, SystemState)) +
           "\" mains=" + std::to_string(reg(b, ACVoltage_V)) +
           " V power=" + std::to_string(reg(b, LoadACPower_Wt)) +
           " W lamp=" + amperes(reg(b, LampCurrent_mA)) +
           " A temperature=" + std::to_string(static_cast<std::int16_t>(reg(b, Temperature_Deg))) +
           " C lamp-hours=" + std::to_string(reg(b, LampResource_Hours)) +
           " flags=" + flagText(reg(b, ErrorsFlags)) +
           " captured=" + flagText(reg(b, CaptureErrorsFlags));
}

// Each ballast is printed from the callback as the sweep finds it, and std::endl flushes it, so a
// long scan shows its progress. If the sweep is cancelled or the line fails, the lines already
// printed stay and only the summary is left out.
int runScan(CommandContext &c, LineConnection &connection, long answerWaitMs)
{
    BusSweep sweep(connection.link(), sweepOptions(connection, answerWaitMs));
    const SweepReport report =
        sweep.run(c.stop, {}, [&](const SweptBallast &b) { c.out << foundLine(b) << std::endl; });
    if (report.cancelled)
        return ExitInterrupted;
    if (!report.lineError.empty()) {
        c.err << "vexo-cli: bus scan: " << report.lineError << "\n";
        return ExitLine;
    }
    // The summary speaks for the whole line, so the description is cut before " address". If that
    // text does not occur, find() gives npos and substr() keeps the description whole.
    c.out << BallastCount(report.found.size()) << " at "
          << DescribeLine(c.line).substr(0, DescribeLine(c.line).find(" address")) << ", "
          << report.probes << " requests in " << seconds(report.elapsed) << "\n";
    return report.found.empty() ? ExitLine : ExitOk;
}

// Makes a single round over the addresses and prints one line for each. One ballast without a good
// reading is enough for ExitLine, but the others are still printed.
int runStatus(CommandContext &c, LineConnection &connection, const std::vector<int> &addresses,
              bool json)
{
    BusPoller poller(connection.link(), addresses, {connection.link().ConnectionTimeout});
    poller.round(c.stop);
    // Checked before anything is printed: after a stop, ballasts the round did not reach would
    // otherwise be listed as not answering.
    if (c.stop.stop_requested())
        return ExitInterrupted;
    bool allAnswered = true;
    for (const PolledBallast &b : poller.ballasts()) {
        allAnswered = allAnswered && b.lastGood;
        // An indent of -1 keeps each object on one line. The replace handler matters because type
        // and firmware come from the ballast: bytes that are not valid UTF-8 would make a default
        // dump() throw.
        if (json)
            c.out << statusJson(b).dump(-1, ' ', false,
                                        nlohmann::ordered_json::error_handler_t::replace)
                  << "\n";
        else
            c.out << statusLine(b) << "\n";
    }
    return allAnswered ? ExitOk : ExitLine;
}

int runBackup(CommandContext &c, LineConnection &connection, const std::vector<int> &addresses,
              const std::string &directory)
{
    std::error_code error;
    // Creates missing parent folders too and accepts a folder that is already there. It runs
    // before the first ballast is read, so an unusable path costs no time on the line.
    std::filesystem::create_directories(directory, error);
    if (error || !std::filesystem::is_directory(directory)) {
        c.err << "vexo-cli: bus backup: cannot use " << PrintableText(directory) << " as a folder"
              << (error ? ": " + error.message() : std::string()) << "\n";
        return ExitFile;
    }
    // Holds the status of the whole batch while the loop goes on past failures, so one silent
    // ballast does not cost the others their files.
    int exit = ExitOk;
    const BatchJob::Action backUp = BackupAction(
        connection.link(), BackupTarget{directory, connection.fileLine(), "vexo-cli", {}, {}});
    for (const int address : addresses) {
        if (c.stop.stop_requested())
            return ExitInterrupted;
        const BallastResult r = backUp(address, c.stop);
        if (r.outcome == BallastResult::Outcome::Stopped)
            return ExitInterrupted;
        // A result whose step is still Read never got as far as a file. This status overrides an
        // earlier ExitFile.
        if (r.step == BallastResult::Step::Read) {
            c.out << "address " << address << ": not backed up: " << r.request.detail << "\n";
            exit = ExitLine;
            continue;
        }
        if (!r.fileError.empty()) {
            c.out << "address " << address << ": not backed up: cannot write "
                  << PrintableText(r.path) << ": " << r.fileError << "\n";
            // A file error never replaces an ExitLine already set. With a write failure at address
            // 3 and a read failure at 5, in either order, the batch ends with ExitLine.
            exit = exit == ExitOk ? ExitFile : exit;
            continue;
        }
        c.out << "address " << address << ": wrote " << PrintableText(r.path) << ", " << r.settings
              << " settings of \"" << PrintableText(r.deviceType) << "\"\n";
    }
    return exit;
}

// The unit is a C string that may be empty; testing its first character avoids a trailing space.
// It must not be null.
std::string shown(const Backup::StoredSetting &setting, std::optional<std::uint16_t> raw)
{
    if (!raw)
        return "(not read)";
    return Backup::EngineeringText(setting, *raw) +
           (*setting.unit ? std::string(" ") + setting.unit : "");
}

// Reads and compares one ballast at a time. Type mismatches and unread ballasts are reported and
// passed over, while a stop or a refused file ends the command at once.
int runCompare(CommandContext &c, LineConnection &connection, const std::vector<int> &addresses,
               const std::string &path, bool anyDevice, bool newerSchema)
{
    bool anyDiffers = false;
    bool anyUnread = false;
    std::optional<Backup::SettingsFile> file;
    for (const int address : addresses) {
        if (c.stop.stop_requested())
            return ExitInterrupted;
        const Backup::DeviceSnapshot snapshot =
            Backup::ReadDeviceSnapshot(BallastReader(connection.link(), address), c.stop);
        if (!snapshot.outcome.done()) {
            if (snapshot.outcome.result == RequestOutcome::Result::Stopped)
                return ExitInterrupted;
            c.out << "address " << address << ": not compared: " << snapshot.outcome.detail << "\n";
            anyUnread = true;
            continue;
        }
        // The file is read once, checked against the first ballast's type; another type on
        // the line is told apart below.
        if (!file) {
            // Loading waits for the first ballast that could be read, because the check needs its
            // type.
            file = LoadForDevice(path, snapshot.deviceType, anyDevice, newerSchema, c.err);
            if (!file)
                return ExitFile;
        }
        // With --any-device the types are not compared, and the settings are compared whatever the
        // type. Otherwise another type counts as a difference and its settings are not looked at.
        if (!anyDevice && snapshot.deviceType != file->deviceType) {
            c.out << "address " << address << ": differs: type \""
                  << PrintableText(snapshot.deviceType) << "\", the file's \""
                  << PrintableText(file->deviceType) << "\"\n";
            anyDiffers = true;
            continue;
        }
        // Each ballast's own address is no difference: a line's ballasts never share one.
        auto differences = Backup::Differences(*file, snapshot.values);
        // The setting is recognised by the address of its cell object, not by name or register
        // number.
        std::erase_if(differences, [](const Backup::ComparedSetting &row) {
            return row.setting->cell == &DeviceModbusAddress;
        });
        if (differences.empty()) {
            c.out << "address " << address << ": equal\n";
            continue;
        }
        anyDiffers = true;
        // The address setting is left out of the total as well as of the differences: a file with
        // 30 values gives "differs in 2 of 29".
        c.out << "address " << address << ": differs in " << differences.size() << " of "
              << file->values.size() - 1 << " settings:";
        for (const auto &row : differences)
            c.out << " " << row.setting->name << " (ballast " << shown(*row.setting, row.device)
                  << ", file " << shown(*row.setting, row.file) << ")";
        c.out << "\n";
    }
    // A difference outranks an unread ballast: with one differing and one silent the status is
    // ExitDifferent. ExitOk means every ballast was read and equal.
    if (anyDiffers)
        return ExitDifferent;
    return anyUnread ? ExitLine : ExitOk;
}

// Polls until the stop token ends the poller's run, so a stop is the normal end and the status is
// ExitInterrupted, not ExitOk.
int runWatch(CommandContext &c, LineConnection &connection, const std::vector<int> &addresses,
             bool csv, long interval)
{
    BusPoller::Options options;
    options.timeoutMs = connection.link().ConnectionTimeout;
    options.roundPeriod = std::chrono::milliseconds(interval);
    BusPoller poller(connection.link(), addresses, options);
    if (csv)
        c.out << "time,address,status,state,mains_voltage_V,power_W,lamp_current_A,"
                 "temperature_C,lamp_hours,flags,captured_flags"
              << std::endl;
    poller.run(c.stop, [&] {
        // Drops the round in which the stop came, so ballasts not reached are not printed as
        // silent.
        if (c.stop.stop_requested())
            return;
        // Taken once per round: all its rows carry the same time and can be grouped by it.
        const std::string time = isoUtcNow();
        for (const PolledBallast &b : poller.ballasts()) {
            // Both are needed: lastGood alone would repeat an old reading as if it were new.
            const bool good = b.lastGood && b.lastOutcome.done();
            if (!csv) {
                c.out << time << " " << statusLine(b) << (b.lost ? " (lost)" : "") << "\n";
                continue;
            }
            c.out << time << "," << b.snapshot.slave << ","
                  << (good     ? "ok"
                      : b.lost ? "lost"
                               : "no-answer");
            // The branch without an answer writes eight commas, one for each column after status.
            // A new column needs a change in the header and in both branches.
            if (good)
                c.out << "," << reg(b, SystemState) << "," << reg(b, ACVoltage_V) << ","
                      << reg(b, LoadACPower_Wt) << "," << amperes(reg(b, LampCurrent_mA)) << ","
                      << static_cast<std::int16_t>(reg(b, Temperature_Deg)) << ","
                      << reg(b, LampResource_Hours) << "," << flagText(reg(b, ErrorsFlags)) << ","
                      << flagText(reg(b, CaptureErrorsFlags));
            else
                c.out << ",,,,,,,,"; // a ballast without an answer is never a row of zeros
            c.out << "\n";
        }
        // One flush per round lets a pipe or a file receive the rows as they are measured.
        c.out << std::flush;
    });
    return ExitInterrupted;
}

} // namespace

// Takes every option whichever subcommand was named, checks them all, and only then opens the
// port. The scan runs by itself; the others first get their addresses from targets() and then work
// through them over the same connection.
int RunBus(CommandContext &c)
{
    const auto what = c.args.positional();
    const std::optional<std::string> given = c.args.option("--addresses");
    const bool json = c.args.flag("--json");
    const bool csv = c.args.flag("--csv");
    const bool anyDevice = c.args.flag("--any-device");
    const bool newerSchema = c.args.flag("--newer-schema");
    // Empty means a value was given but refused; not given leaves 1000 ms.
    std::optional<long> interval = 1000;
    if (const auto text = c.args.option("--interval"))
        interval = ParseInteger(*text, 0, 3600000);
    // A refused value also leaves -1 here, so answerWaitBad is what tells it from an option not
    // given.
    long answerWaitMs = -1; // not given
    bool answerWaitBad = false;
    if (const auto text = c.args.option("--answer-wait")) {
        const auto parsed = ParseInteger(*text, 0, 1000);
        answerWaitBad = !parsed;
        answerWaitMs = parsed.value_or(-1);
    }
    std::optional<std::string> path;
    // Taken only after the options with values are gone. In "backup --addresses 1-12 DIR" the word
    // 1-12 would otherwise be picked up as the folder.
    if (what && (*what == "backup" || *what == "compare"))
        path = c.args.positional();
    const std::string bad = c.args.leftOver();
    // A path is only ever set for backup and compare, so its presence stands for both names with
    // their argument.
    const bool known = what && (*what == "scan" || *what == "status" || *what == "watch" || path);
    if (!known || !bad.empty() || !interval || answerWaitBad ||
        (given && parseAddresses(*given).empty())) {
        // The first matching case gives the message, and the order counts: the missing subcommand
        // must come first because later cases read *what. "bus backup" alone gives "needs the
        // DIR".
        c.err << "vexo-cli: bus: "
              << (!what ? "needs scan, status, backup DIR, compare FILE or watch"
                  : !known && (*what == "backup" || *what == "compare")
                      ? "needs the " + std::string(*what == "backup" ? "DIR" : "FILE")
                  : !known        ? "unknown: " + *what
                  : !bad.empty()  ? bad
                  : !interval     ? std::string("--interval must be 0..3600000 ms")
                  : answerWaitBad ? std::string("--answer-wait must be 0..1000 ms")
                                  : "--addresses takes 1..247, a range or a list (1-12,15)")
              << "\n";
        return ExitUsage;
    }
    LineConnection connection(c.line);
    if (const LineOpenResult opened = connection.open(); !opened)
        return ReportOpenFailure(c.err, c.line.port, opened);
    // Comes before targets(), which would sweep the line a first time only to have the scan do it
    // again.
    if (*what == "scan")
        return runScan(c, connection, answerWaitMs);
    const Targets t = targets(c, connection, given, answerWaitMs);
    if (t.exit != ExitOk)
        return t.exit;
    if (*what == "status")
        return runStatus(c, connection, t.addresses, json);
    if (*what == "backup")
        return runBackup(c, connection, t.addresses, *path);
    if (*what == "compare")
        return runCompare(c, connection, t.addresses, *path, anyDevice, newerSchema);
    // Only watch is left, since other names were refused above, and the interval is known to hold
    // a value.
    return runWatch(c, connection, t.addresses, csv, *interval);
}

} // namespace Project2::Cli

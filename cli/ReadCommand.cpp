// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli read [--json]: every register cell's value, with the identity texts; the state and
// the flags by name.
#include "backup/SettingsCatalog.h"
#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/LineConnection.h"
#include "cli/PrintableText.h"
#include "model/StateNames.h"

#include <nlohmann/json.hpp>

#include <iomanip>
#include <ostream>

namespace Project2::Cli {

namespace {

// Reads both register blocks and the identity texts of one ballast, then prints them as a table or
// as JSON. RunRead does all the requests first and formats afterwards, so a failed request leaves
// standard output empty. Both forms walk RegisterMap::AllCells and take the values from the two
// images; shown() words a value for the table and jsonValue() builds its JSON object.
std::string blockText(std::uint16_t first, const RegisterMap::Range &block)
{
    // The first number is the register where the block begins and the second its length: a first
    // register of 100, a start of 5 and a count of 3 give "read 105+3".
    return "read " + std::to_string(first + block.start) + "+" + std::to_string(block.count);
}

bool isFlagWord(const VexoDataClass *cell)
{
    // Cells are recognised by their address in memory, so this works on the cell objects
    // themselves and not on copies.
    return cell == &ErrorsFlags || cell == &CaptureErrorsFlags;
}

std::string flagText(std::uint16_t word)
{
    std::string text;
    for (const std::string_view name : StateNames::SetFlagNames(word))
        text += (text.empty() ? "" : " ") + std::string(name);
    return text.empty() ? "none" : text;
}

// The value as the window shows it where it is a setting, signed where the register is, and
// what it means where it is the state or the flags.
std::string shown(const RegisterMap::NamedCell &named, std::uint16_t raw)
{
    if (named.cell == &SystemState) {
        const std::string_view state = StateNames::SystemStateName(raw);
        return state.empty() ? "unknown state" : std::string(state);
    }
    if (isFlagWord(named.cell))
        return flagText(raw);
    // The unit is a C string, and its first character tells whether there is one; an empty unit
    // adds no trailing space.
    if (const Backup::StoredSetting *setting = Backup::FindSetting(named.name))
        return Backup::EngineeringText(*setting, raw) +
               (*setting->unit ? std::string(" ") + setting->unit : std::string());
    if (named.cell == &Temperature_Deg)
        return std::to_string(static_cast<std::int16_t>(raw)) + " C";
    return std::to_string(raw);
}

// The raw value always; beside it the state's name (null for a code the ballast does not
// define) or the names of the set flags.
nlohmann::ordered_json jsonValue(const RegisterMap::NamedCell &named, std::uint16_t raw)
{
    // The fields come out in the order they are added, so register and raw stand first.
    nlohmann::ordered_json value{{"register", named.cell->GetAddress()}, {"raw", raw}};
    if (named.cell == &SystemState) {
        const std::string_view state = StateNames::SystemStateName(raw);
        // A default-constructed JSON value is null, which sets an undefined state code apart from
        // an empty name.
        value["name"] =
            state.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(std::string(state));
    } else if (isFlagWord(named.cell)) {
        nlohmann::ordered_json flags = nlohmann::ordered_json::array();
        for (const std::string_view name : StateNames::SetFlagNames(raw))
            flags.push_back(std::string(name));
        value["flags"] = std::move(flags);
    }
    return value;
}

} // namespace

int RunRead(CommandContext &c)
{
    const bool json = c.args.flag("--json");
    if (const std::string bad = c.args.leftOver(); !bad.empty()) {
        c.err << "vexo-cli: read: " << bad << "\n";
        return ExitUsage;
    }
    // Lives until the function returns, so its destructor closes the port on the early returns
    // too.
    LineConnection connection(c.line);
    if (const LineOpenResult opened = connection.open(); !opened)
        return ReportOpenFailure(c.err, c.line.port, opened);
    // Refers into the connection's link and must not be used beyond it.
    const BallastReader &ballast = connection.link().ballast();
    BallastReader::InputImage input{};
    BallastReader::HoldingImage holding{};
    if (const RequestOutcome outcome = ballast.readInputBlock(input, c.stop); !outcome.done())
        return ReportFailure(
            c.err, blockText(RegisterMap::FirstInputRegister, RegisterMap::InputBlock), outcome);
    if (const RequestOutcome outcome = ballast.readHoldingBlock(holding, c.stop); !outcome.done())
        return ReportFailure(
            c.err, blockText(RegisterMap::FirstHoldingRegister, RegisterMap::HoldingBlock),
            outcome);
    std::string deviceType;
    std::string firmware;
    if (const RequestOutcome outcome = ballast.readIdentity(deviceType, firmware, c.stop);
        !outcome.done())
        return ReportFailure(c.err, "read the identity", outcome);
    // The result may be empty for a cell, and both output forms then leave that cell out.
    const auto valueOf = [&](const VexoDataClass &cell) {
        return BallastReader::valueIn(input, holding, cell);
    };

    if (json) {
        nlohmann::ordered_json root;
        root["device"] = {{"type", deviceType}, {"firmware", firmware}};
        root["line"] = {{"port", c.line.port}, {"settings", DescribeLine(c.line)}};
        // Started as an object, so it would print as {} and not null if no cell had a value.
        nlohmann::ordered_json registers = nlohmann::ordered_json::object();
        for (const auto &named : RegisterMap::AllCells)
            if (const auto v = valueOf(*named.cell))
                registers[named.name] = jsonValue(named, *v);
        root["registers"] = std::move(registers);
        // Identity texts come from the device and may not be valid UTF-8. The replace handler puts
        // a substitute character for bad bytes, where the default handler would throw.
        c.out << root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        return ExitOk;
    }
    c.out << "type      " << PrintableText(deviceType) << "\n"
          << "firmware  " << PrintableText(firmware) << "\n"
          << "line      " << DescribeLine(c.line) << "\n\n";
    // left stays in force for the rows below, but setw counts for one item only and has to be
    // repeated before each column.
    c.out << std::left << std::setw(46) << "CELL" << std::setw(10) << "REGISTER" << std::setw(8)
          << "RAW"
          << "VALUE\n";
    for (const auto &named : RegisterMap::AllCells)
        if (const auto v = valueOf(*named.cell))
            c.out << std::setw(46) << named.name << std::setw(10) << named.cell->GetAddress()
                  << std::setw(8) << *v << shown(named, *v) << "\n";
    return ExitOk;
}

} // namespace Project2::Cli

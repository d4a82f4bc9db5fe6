// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli write CELL|REGISTER VALUE [--super]: one setting, named by its cell or its register
// number, written in the level it needs and read back.
#include "backup/SettingsCatalog.h"
#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/LineConnection.h"
#include "cli/PrintableText.h"
#include "cli/ServiceSession.h"
#include "cli/SuperPassword.h"
#include "model/RegisterMap.h"

#include <ostream>

namespace Project2::Cli {

namespace {

// "NominalLampPower_Wt" or "40024".
const Backup::StoredSetting *findSetting(const std::string &word)
{
    // A number within the holding registers is settled here: if no stored setting has it, the
    // result is null and it is not tried as a name. A number outside that range falls through to
    // the name lookup.
    if (const auto number = ParseInteger(word, RegisterMap::FirstHoldingRegister,
                                         RegisterMap::LastHoldingRegister)) {
        for (const Backup::StoredSetting &setting : Backup::Settings())
            if (setting.registerNumber() == *number)
                return &setting;
        return nullptr;
    }
    return Backup::FindSetting(word);
}

// The request that ended a write short, for ReportFailure: the write itself, or its read-back.
RequestOutcome failedRequest(const WriteReadBack &w)
{
    using O = WriteReadBack::Outcome;
    using R = RequestOutcome::Result;
    RequestOutcome outcome;
    outcome.detail = w.detail;
    outcome.exceptionCode = w.exceptionCode;
    // Decides the exit status through ReportFailure: Refused gives ExitDifferent, NotAttempted
    // gives ExitInterrupted, and whatever else ended the write short gives ExitLine.
    outcome.result = w.outcome == O::Refused        ? R::Refused
                     : w.outcome == O::NotAttempted ? R::Stopped
                                                    : R::LineFault;
    return outcome;
}

} // namespace

int RunWrite(CommandContext &c)
{
    const bool super = c.args.flag("--super");
    const auto name = c.args.positional();
    const auto text = c.args.positional();
    // leftOver() is asked last, after the flag and both positionals were taken, so that it reports
    // only what none of them used.
    if (const std::string bad = c.args.leftOver(); !name || !text || !bad.empty()) {
        c.err << "vexo-cli: write: " << (name && text ? bad : "needs CELL (or REGISTER) and VALUE")
              << "\n";
        return ExitUsage;
    }
    const Backup::StoredSetting *setting = findSetting(*name);
    if (!setting) {
        c.err << "vexo-cli: write: " << PrintableText(*name)
              << " is not a stored setting (see docs/settings-file.md for the names and "
                 "registers)\n";
        return ExitUsage;
    }
    const std::string settingName = setting->name;
    // The range covers a 16-bit register written either as signed or as unsigned: -5 becomes
    // 65531, the same raw word as typing 65531. The 0 from value_or is never used as a value,
    // because a failed parse is rejected by the next test. Whether the word suits this setting is
    // left to InRange.
    const auto number = ParseInteger(*text, -32768, 65535);
    const auto raw = static_cast<std::uint16_t>(number.value_or(0));
    if (!number || !Backup::InRange(*setting, raw)) {
        c.err << "vexo-cli: write: " << settingName << " takes " << Backup::RangeText(*setting)
              << "\n";
        return ExitUsage;
    }
    // The level depends on the value as well as on the setting, so it can be worked out only once
    // raw is known. A missing --super is then reported before the port is opened.
    const Backup::Level required = Backup::RequiredLevel(*setting, raw);
    if (required == Backup::Level::SuperService && !super) {
        c.err << "vexo-cli: write: " << settingName << " needs super-service mode (--super)\n";
        return ExitLevel;
    }
    if (super)
        if (const int status = AskSuperServicePassword(c); status != ExitOk)
            return status;

    // Must be declared before the ServiceSession: locals are destroyed in reverse order, so the
    // ballast is returned to its previous level while the connection still exists.
    LineConnection connection(c.line);
    if (const LineOpenResult opened = connection.open(); !opened)
        return ReportOpenFailure(c.err, c.line.port, opened);
    // With --super the higher level is requested even for a setting that needs less.
    const Backup::Level wanted = super ? Backup::Level::SuperService : required;
    ServiceSession service(connection, wanted, c.stop);
    if (!service.outcome().done())
        return ReportFailure(c.err, "read the service level", service.outcome());
    // A login code the ballast did not accept still counts as done in outcome(), so the granted
    // level has to be checked separately. It is compared with what this write requires, not with
    // what was requested: with --super, a lower level that suffices lets the write go on.
    if (!levelAllows(service.granted(), required)) {
        c.err << "vexo-cli: the ballast did not grant " << serviceLevelName(required)
              << " mode; nothing was written\n";
        return ExitLevel;
    }
    // A stop during the login ends here with nothing written; the ServiceSession destructor still
    // restores the level.
    if (c.stop.stop_requested())
        return ExitInterrupted;
    const std::uint16_t n = setting->registerNumber();
    const WriteReadBack written = connection.link().ballast().writeAndReadBack(n, raw, 1, c.stop);
    // Tested ahead of the missing read-back below, so that the message names the reading back and
    // not the write as what failed.
    if (written.outcome == WriteReadBack::Outcome::Unconfirmed)
        return ReportFailure(c.err, "read back " + settingName, failedRequest(written));
    // Keeps the dereference below valid: past this point a read-back value exists.
    if (!written.readBack)
        return ReportFailure(c.err, "write " + settingName, failedRequest(written));
    const std::uint16_t held = *written.readBack;
    // Raw words are compared, so the signed or unsigned spelling of the value makes no difference.
    // A ballast holding another value is a result, printed on standard output, but the exit status
    // still tells a script that the write did not take as given.
    if (held != raw) {
        c.out << settingName << ": written " << Backup::EngineeringText(*setting, raw)
              << ", the ballast holds " << Backup::EngineeringText(*setting, held) << "\n";
        return ExitDifferent;
    }
    c.out << settingName << ": took " << Backup::EngineeringText(*setting, raw) << " (not saved)\n";
    return ExitOk;
}

} // namespace Project2::Cli

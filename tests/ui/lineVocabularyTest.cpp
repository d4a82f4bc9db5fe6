// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every layer builds its rate, parity and stop-bit lists from the one table of line codes: the
// window's two groups, the finder's plan, the command lines of vexo-cli and vexo-sim, the
// settings catalog and the settings file. Each list is walked here and compared with the table,
// so a rate added to or taken from the table that some layer does not follow fails here.
#include "backup/SettingsCatalog.h"
#include "backup/SettingsFileReader.h"
#include "backup/SettingsFileWriter.h"
#include "cli/CommandLine.h"
#include "cli/HelpText.h"
#include "link/ProbePlanner.h"
#include "model/LineCodes.h"
#include "sim/Options.h"
#include "tests/ui/support/WindowWithSim.h"

#include <QComboBox>

#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace Project2::Test {
namespace {

using testing::HasSubstr;

// Derives the texts or settings that the table of line codes calls for and compares them with what
// each layer produces. The fixture test reads the real combo boxes through items(), while the
// plain tests call the finder, the parsers, the settings catalog and the file reader directly,
// with no window. Acceptance is checked by walking the table, refusal mostly by feeding in the two
// values of notRates(). The expected rates are computed from BaudRates, whereas the parity names
// are also spelled out as literals.
QStringList items(const QComboBox *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

QStringList rateTexts()
{
    QStringList out;
    for (const int baud : BaudRates)
        out << QString::number(baud);
    return out;
}

// A rate between two of the table's, and one above its highest: neither is a ballast's rate.
std::vector<int> notRates()
{
    // The first value holds as long as no two neighbouring rates differ by one, the second as long
    // as the last entry of the table is the highest.
    return {BaudRates[0] + 1, BaudRates.back() * 2};
}

class LineVocabulary : public WindowWithSim
{
};

// QStringList equality depends on order. An entry's position in the table is its register code, so
// two swapped entries fail here even though every text is present.
TEST_F(LineVocabulary, BothGroupsOfTheWindowListTheTableInCodeOrder)
{
    QStringList parities;
    for (const SerialParity p : Parities)
        parities << QString::fromLatin1(parityLabel(p));
    QStringList stopBits;
    for (const SerialStopBits s : StopBitsChoices)
        stopBits << QString::number(stopBitsCount(s));

    for (const char *group : {"connection", "ballast"}) {
        SCOPED_TRACE(group);
        // The conversion to std::string makes this compare characters; two const char pointers
        // would compare addresses.
        const bool connection = std::string(group) == "connection";
        EXPECT_EQ(
            items(control<QComboBox>(connection ? "cmbCommSpeed" : "comboBoxDeviceMBBaudRate")),
            rateTexts());
        EXPECT_EQ(
            items(control<QComboBox>(connection ? "cmbCommParity" : "comboBoxDeviceMBParity")),
            parities);
        EXPECT_EQ(
            items(control<QComboBox>(connection ? "cmbCommStopBits" : "comboBoxDeviceMBStopBits")),
            stopBits);
    }
}

TEST(LineVocabularyLayers, TheFinderTriesEveryRateOfTheTableInEveryFraming)
{
    const std::vector<int> order = ProbePlanner::rates();
    // The finder may try the rates in an order of its own, but a missing, extra or repeated rate
    // makes this false.
    EXPECT_TRUE(
        std::is_permutation(order.begin(), order.end(), BaudRates.begin(), BaudRates.end()));
    // Equal texts collapse in the set, so its size counts distinct settings. Five rates, for
    // example, would have to give 20 texts, four framings for each.
    std::set<std::string> settings;
    for (const LineSettings &s : ProbePlanner::allSettings(LineSettings{}))
        settings.insert(framingText(s));
    EXPECT_EQ(settings.size(), BaudRates.size() * 4);
    for (const int baud : BaudRates)
        EXPECT_EQ(settings.count(std::to_string(baud) + " 8N1"), 1u) << baud;
}

TEST(LineVocabularyLayers, CommandLinesTakeEveryRateOfTheTableAndNoOther)
{
    for (const int baud : BaudRates) {
        const std::string rate = std::to_string(baud);
        const Cli::CommandLine cli = Cli::ParseCommandLine({"--port", "p", "--baud", rate, "read"});
        EXPECT_EQ(cli.line.baud, baud) << cli.error;
        const Sim::ParsedOptions sim = Sim::parseOptions({"--pty", "/tmp/p", "--baud", rate});
        // This has to stop the test on failure, because the next line reads through the optional.
        ASSERT_TRUE(sim.options) << sim.error;
        EXPECT_EQ(sim.options->line.baud, baud);
    }
    for (const int baud : notRates()) {
        const std::string rate = std::to_string(baud);
        const Cli::CommandLine cli = Cli::ParseCommandLine({"--port", "p", "--baud", rate, "read"});
        // The message must list the accepted rates; the wording around the list is left free.
        EXPECT_THAT(cli.error, HasSubstr(baudRatesText())) << baud;
        EXPECT_THAT(Sim::parseOptions({"--pty", "/tmp/p", "--baud", rate}).error,
                    HasSubstr(baudRatesText()))
            << baud;
    }
    std::ostringstream help;
    Cli::PrintHelp(help);
    EXPECT_THAT(help.str(), HasSubstr(baudRatesText()));
    // The run of blanks pins the column of the description, and the newline pins that nothing
    // follows the list on its line.
    EXPECT_THAT(Sim::helpText(), HasSubstr("--baud N            " + baudRatesText() + "\n"));
}

TEST(LineVocabularyLayers, TheSimulatorTakesAndNamesEveryParityOfTheTable)
{
    // Both texts are fixed as literals first, because the checks below only compare messages with
    // parityNamesText() itself.
    EXPECT_EQ(parityNamesText(), "none, even or odd");
    EXPECT_EQ(parityChoicesText(), "none|even|odd");
    for (const SerialParity parity : Parities) {
        const Sim::ParsedOptions sim =
            Sim::parseOptions({"--pty", "/tmp/p", "--parity", std::string(parityName(parity))});
        ASSERT_TRUE(sim.options) << sim.error;
        EXPECT_EQ(sim.options->line.parity, parity);
    }
    EXPECT_EQ(Sim::parseOptions({"--pty", "/tmp/p", "--parity", "mark"}).error,
              "--parity must be " + parityNamesText());
    EXPECT_THAT(Sim::helpText(), HasSubstr(parityNamesText() + " (default none)"));
}

TEST(LineVocabularyLayers, SettingsFilesShowAndTakeTheCodesOfTheTable)
{
    const Backup::StoredSetting &rate = *Backup::FindSetting("DeviceModbusBaudRate");
    for (std::size_t code = 0; code < BaudRates.size(); ++code) {
        const auto raw = static_cast<std::uint16_t>(code);
        EXPECT_TRUE(Backup::InRange(rate, raw)) << code;
        EXPECT_EQ(Backup::EngineeringText(rate, raw), std::to_string(BaudRates[code]));
    }
    // Codes start at 0, so the table's size is the first code past its end: with five rates, 4 is
    // in range and 5 is not.
    EXPECT_FALSE(Backup::InRange(rate, static_cast<std::uint16_t>(BaudRates.size())));
    const Backup::StoredSetting &parity = *Backup::FindSetting("DeviceModbusParity");
    for (std::size_t code = 0; code < Parities.size(); ++code)
        EXPECT_EQ(Backup::EngineeringText(parity, static_cast<std::uint16_t>(code)),
                  parityLabel(Parities[code]));
    EXPECT_FALSE(Backup::InRange(parity, static_cast<std::uint16_t>(Parities.size())));

    Backup::SettingsFile file;
    // One value per catalog entry, in catalog order. A negative minimum is raised to 0, since the
    // cast would turn -5 into 65531.
    for (const Backup::StoredSetting &setting : Backup::Settings())
        file.values.push_back(static_cast<std::uint16_t>(std::max(setting.min, 0)));
    for (const int baud : BaudRates) {
        file.line.baud = baud;
        const Backup::ReadResult back = Backup::ReadSettingsFile(Backup::WriteSettingsFile(file));
        ASSERT_TRUE(back) << baud << ": " << Backup::DescribeProblem(*back.problem);
        EXPECT_EQ(back.file->line.baud, baud);
    }
    // The written text goes straight to the reader, which must be the one to refuse the rate and
    // list the valid ones.
    for (const int baud : notRates()) {
        file.line.baud = baud;
        const Backup::ReadResult back = Backup::ReadSettingsFile(Backup::WriteSettingsFile(file));
        ASSERT_FALSE(back) << baud;
        EXPECT_THAT(Backup::DescribeProblem(*back.problem), HasSubstr(baudRatesText()));
    }
}

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli bus as a program against the simulated plant of twelve ballasts: the scan lists them,
// status shows each one's figures as the simulator holds them (and a silenced one as not
// answering), backup writes a file per ballast named by address, type and date, compare names
// who differs and in which setting, watch writes rows per ballast until Ctrl-C.
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildRun.h"
#include "tests/support/SimProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

// Splits at line breaks. A break at the very end adds no empty line, but an empty line in between
// is kept: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// "ok 231" -> 231
long simValue(SimProcess &sim, int address, int reg)
{
    const std::string reply =
        sim.command("@" + std::to_string(address) + " get " + std::to_string(reg));
    // rfind from position 0 can match only at the start, so this is a test for the prefix. A
    // refused command is recorded here with its reply, before the conversion below can throw on
    // it.
    EXPECT_EQ(reply.rfind("ok ", 0), 0u) << reply;
    return std::stol(reply.substr(3));
}

// Puts the given words behind "bus". The --address 1 before it is the program's general option;
// the tests choose the ballasts of a bus command with --addresses among the words.
ChildResult bus(SimProcess &sim, std::vector<std::string> words)
{
    std::vector<std::string> args{cliProgram(), "--port", sim.path(), "--address", "1", "bus"};
    args.insert(args.end(), words.begin(), words.end());
    return runChild(args, 60s);
}

TEST(CliBus, ScanListsEachBallastOfThePlantWithItsIdentity)
{
    SimProcess sim({"--plant", "--line-timing"});
    ASSERT_EQ(sim.command("@11 name VEXO-ELEVEN"), "ok");
    // A generous wait per address: the test is about what the scan finds, its pace is the
    // benchmark's (bench/run --only bus), and a busy machine may answer late.
    const ChildResult r = bus(sim, {"scan", "--answer-wait", "30"});
    EXPECT_EQ(r.status, 0) << r.output;
    // The colon right after the number matters: without it "address 1" would also be found in the
    // lines of 10, 11 and 12.
    for (int a = 1; a <= 12; ++a)
        EXPECT_THAT(r.output, HasSubstr("address " + std::to_string(a) + ": \"")) << a;
    EXPECT_THAT(r.output, HasSubstr("address 11: \"VEXO-ELEVEN\""));
    EXPECT_THAT(r.output, Not(HasSubstr("address 13")));
    // One request for each address from 1 to 247, so no address was asked twice.
    EXPECT_THAT(r.output, HasSubstr("12 ballasts at 9600 8N1, 247 requests"));
}

TEST(CliBus, StatusShowsEveryBallastsFiguresAsTheSimulatorHoldsThem)
{
    SimProcess sim({"--plant", "--line-timing"});
    // Measurements pinned per ballast, so that each figure can be traced to its address.
    for (int a = 1; a <= 12; ++a) {
        // Ballast 8, for example, gets 218 V, 108 W, 5008 mA and 2 degrees. The temperatures run
        // from -5 to 6, so the figure must also be read as a signed number.
        const std::string at = "@" + std::to_string(a) + " set ";
        ASSERT_EQ(sim.command(at + "30001 " + std::to_string(210 + a)), "ok");
        ASSERT_EQ(sim.command(at + "30002 " + std::to_string(100 + a)), "ok");
        ASSERT_EQ(sim.command(at + "30014 " + std::to_string(5000 + a)), "ok");
        ASSERT_EQ(sim.command(at + "30004 " + std::to_string(a - 6)), "ok");
        ASSERT_EQ(sim.command("@" + std::to_string(a) + " name VEXO-" + std::to_string(a)), "ok");
    }
    ASSERT_EQ(sim.command("@9 state 8"), "ok");
    ASSERT_EQ(sim.command("@9 flag 3 on"), "ok");
    ASSERT_EQ(sim.command("@2 capture 10 on"), "ok");
    // Taken before the program runs and compared with the simulator again afterwards, since these
    // three may change while it runs.
    std::map<int, long> state, flags, captured;
    for (int a = 1; a <= 12; ++a) {
        state[a] = simValue(sim, a, 30007);
        flags[a] = simValue(sim, a, 30005);
        captured[a] = simValue(sim, a, 30006);
    }

    const ChildResult r = bus(sim, {"status", "--json", "--addresses", "1-12"});
    ASSERT_EQ(r.status, 0) << r.output;
    int objects = 0;
    for (const std::string &line : lines(r.output)) {
        // Only lines that open with a brace are objects; other output is passed over.
        if (line.empty() || line[0] != '{')
            continue;
        const auto o = nlohmann::json::parse(line);
        const int a = o["address"];
        ++objects;
        SCOPED_TRACE(line);
        EXPECT_TRUE(o["answering"].get<bool>());
        EXPECT_EQ(o["mains_voltage_volts"], 210 + a);
        EXPECT_EQ(o["power_watts"], 100 + a);
        // The register holds milliamperes and the output amperes: 5008 becomes 5.008.
        EXPECT_DOUBLE_EQ(o["lamp_current_amperes"].get<double>(), (5000 + a) / 1000.0);
        EXPECT_EQ(o["temperature_celsius"], a - 6);
        EXPECT_EQ(o["lamp_hours"], simValue(sim, a, 30010));
        // For address 5 this is 13555 % 12000 = 1555, so each ballast has hours of its own.
        EXPECT_EQ(o["lamp_hours"], a * 2711 % 12000) << "the plant's hours";
        EXPECT_EQ(o["ballast_hours"], simValue(sim, a, 30008));
        EXPECT_EQ(o["type"], "VEXO-" + std::to_string(a));
        // The state is checked only if the simulator still holds what it held before the run. If
        // it moved on in between, either value could be in the output.
        if (simValue(sim, a, 30007) == state[a]) {
            EXPECT_EQ(o["state"]["code"], state[a]);
        }
        if (simValue(sim, a, 30005) == flags[a] && simValue(sim, a, 30006) == captured[a]) {
            // Each bit set in the register must appear as one name, so the number of set bits is
            // the length of the list.
            EXPECT_EQ(o["flags"].size(), static_cast<std::size_t>(__builtin_popcountl(flags[a])));
            EXPECT_EQ(o["captured_flags"].size(),
                      static_cast<std::size_t>(__builtin_popcountl(captured[a])));
        }
    }
    // Without this count the loop would pass on output that holds no objects at all.
    EXPECT_EQ(objects, 12);
    EXPECT_THAT(r.output, HasSubstr("\"address\":9,"));
    EXPECT_THAT(r.output, HasSubstr("\"state\":{\"code\":8,\"name\":\"Critical fault\"}"));
    EXPECT_THAT(r.output, HasSubstr("\"DISCH_IGN\""));
    // The closing bracket is part of the match: somewhere there is a list with this one captured
    // flag and no other.
    EXPECT_THAT(r.output, HasSubstr("\"captured_flags\":[\"OVERHEAT\"]"));

    // Text, with one ballast gone quiet: it is named, the others are shown, the exit says so.
    ASSERT_EQ(sim.command("@7 silent on"), "ok");
    const ChildResult text = bus(sim, {"status", "--addresses", "1-12"});
    // One silent ballast is enough for exit status 4, even though the others were read.
    EXPECT_EQ(text.status, 4) << text.output;
    EXPECT_THAT(text.output, HasSubstr("address 7: no answer"));
    EXPECT_THAT(text.output, HasSubstr("address 8: \""));
    // The figures of ballast 8, the one right after the silent address, so the missing answer has
    // not shifted the values.
    EXPECT_THAT(text.output, HasSubstr("mains=218 V power=108 W lamp=5.008 A temperature=2 C"));
}

TEST(CliBus, BackupWritesOneFileEachAndCompareNamesWhoDiffersInWhat)
{
    SimProcess sim({"--plant", "--line-timing"});
    // The test does not make this folder itself; the backup command is given the path as it is.
    const std::filesystem::path dir = std::filesystem::path(sim.directory()) / "plant";
    const std::string type = "VEXO-800";
    for (int a : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        ASSERT_EQ(sim.command("@" + std::to_string(a) + " name " + type), "ok");
    // A type with path separators and dots in it, to see what becomes of it in a file name.
    ASSERT_EQ(sim.command("@3 name ../evil/VEXO"), "ok");
    const ChildResult backup = bus(sim, {"backup", dir.string(), "--addresses", "1-12"});
    ASSERT_EQ(backup.status, 0) << backup.output;
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. The names begin with the address padded to three
    // digits, so sorting by name sorts by address: names[0] is ballast 1 and names[4] is ballast
    // 5.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 12u) << backup.output;
    // Only the shape of the date is matched, so the test does not depend on the day it runs.
    EXPECT_THAT(names[0], testing::MatchesRegex("001_" + type +
                                                "_20[0-9][0-9]-[01][0-9]-[0-3][0-9]"
                                                "\\.vexo\\.json"));
    // One underscore separates the address from the type and three more replace "../", which makes
    // four before "evil"; the second slash becomes the one before VEXO.
    EXPECT_THAT(names[2], testing::StartsWith("003____evil_VEXO_"))
        << "a type never names a folder";
    std::ifstream first(dir / names[0]);
    const auto file = nlohmann::json::parse(first);
    EXPECT_EQ(file["line"]["address"], 1);
    EXPECT_EQ(file["settings"]["DeviceModbusAddress"]["raw"], 1);

    // Each ballast's own address is no difference: a line's ballasts never share one.
    const std::string five = (dir / names[4]).string();
    // Gives ballast 3 the common type again, so that all twelve match the type of the ballast the
    // file came from.
    ASSERT_EQ(sim.command("@3 name " + type), "ok");
    const ChildResult same = bus(sim, {"compare", five, "--addresses", "1-12"});
    EXPECT_EQ(same.status, 0) << same.output;
    for (int a = 1; a <= 12; ++a)
        EXPECT_THAT(same.output, HasSubstr("address " + std::to_string(a) + ": equal\n"));

    // Adds 20 to whatever the plant holds, so the setting surely differs from the backup taken
    // before.
    ASSERT_EQ(sim.command("@5 set 40024 " + std::to_string(simValue(sim, 5, 40024) + 20)), "ok");
    // The neighbours 4 and 6 are compared as well, to show that only ballast 5 was changed.
    const ChildResult differs = bus(sim, {"compare", five, "--addresses", "4-6"});
    // Exit status 1 means that a difference was found; the comparison without one ended in 0.
    EXPECT_EQ(differs.status, 1) << differs.output;
    EXPECT_THAT(differs.output, HasSubstr("address 5: differs in 1 of"));
    EXPECT_THAT(differs.output, HasSubstr("NominalLampPower_Wt (ballast"));
    EXPECT_THAT(differs.output, HasSubstr("address 4: equal"));
    EXPECT_THAT(differs.output, HasSubstr("address 6: equal"));
    // The file holds address 5, so ballasts 4 and 6 would be reported here if the address counted
    // as a setting.
    EXPECT_THAT(differs.output, Not(HasSubstr("DeviceModbusAddress")));
}

TEST(CliBus, WatchWritesARowPerBallastAndRoundUntilCtrlC)
{
    SimProcess sim({"--plant", "--line-timing"});
    ASSERT_EQ(sim.command("@2 silent on"), "ok");
    // timeout sends SIGINT after 3 seconds, as Ctrl-C would. With --preserve-status it passes on
    // the program's own exit status rather than its usual 124, and 130 is 128 plus signal number
    // 2.
    const ChildResult r =
        runChild({"timeout", "--preserve-status", "-s", "INT", "3", cliProgram(), "--port",
                  sim.path(), "bus", "watch", "--csv", "--interval", "200", "--addresses", "1-3"},
                 30s);
    EXPECT_EQ(r.status, 130) << r.output;
    const auto rows = lines(r.output);
    // The heading and two rounds of three rows make 7.
    ASSERT_GE(rows.size(), 7u) << r.output;
    EXPECT_EQ(rows[0], "time,address,status,state,mains_voltage_V,power_W,lamp_current_A,"
                       "temperature_C,lamp_hours,flags,captured_flags");
    EXPECT_THAT(rows[1], testing::MatchesRegex("20.*Z,1,ok,[0-9]+,[0-9]+,.*"));
    // A silent ballast still gets its row, with all 11 columns: the eight commas after the status
    // leave the eight figures empty instead of showing zeros.
    EXPECT_THAT(rows[2], testing::MatchesRegex(".*,2,no-answer,,,,,,,,"));
    // In a later round the status turns from no-answer to lost.
    EXPECT_THAT(r.output, HasSubstr(",2,lost,,,,,,,,"));
    EXPECT_THAT(rows[3], testing::MatchesRegex(".*,3,ok,.*"));
}

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file's text and its reader: what is written comes back, and each kind of bad
// file is refused with the key or line that is wrong.
#include "backup/SettingsCatalog.h"
#include "backup/SettingsFileReader.h"
#include "backup/SettingsFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace Project2::Backup {
namespace {

// Builds a complete settings file that the tests write, spoil and compare against. Every call
// gives the same content, so a test may call it again to get the expected values.
SettingsFile sampleFile()
{
    SettingsFile file;
    file.deviceType = "VEXO-800";
    file.firmware = "v2.14 build 7";
    file.readAt = "2026-12-14T04:30:00Z";
    file.toolName = "vexo-cli";
    file.toolVersion = "0.1.0";
    file.line = {"/dev/ttyUSB0", 19200, SerialParity::Even, SerialStopBits::Two, 100};
    // The values have no keys of their own: each belongs to the setting at the same index in
    // Settings(), so there must be one for each, in that order. A setting whose range goes below
    // zero gets 0xFFFB, which is -5 as a signed number, and any other gets its minimum.
    for (const StoredSetting &setting : Settings())
        file.values.push_back(static_cast<std::uint16_t>(setting.min < 0 ? 0xFFFB : setting.min));
    // Overwrites an entry the loop has made, so it must come after it. 800 is the number the
    // checks below and most of the bad files look for in the text.
    file.values[SettingIndex(*FindSetting("NominalLampCurrent_mA"))] = 800;
    return file;
}

// Changes the first occurrence only. If the text sought is not there, the test fails at this
// point, so a change in the writer's layout cannot turn a bad-file case into an unspoiled file
// unnoticed.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // replace() throws when its position is npos, so the text is then returned as it was.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(BackupFile, WhatIsWrittenIsReadBackWithEngineeringValuesForPeople)
{
    const SettingsFile file = sampleFile();
    const std::string text = WriteSettingsFile(file);
    EXPECT_NE(text.find("\"schema\": 1"), std::string::npos);
    // The match includes line breaks and indentation, so it fixes the layout as well as the
    // numbers: raw 800 in mA is shown as 0.8 A.
    EXPECT_NE(text.find("\"register\": 40037,\n      \"raw\": 800,\n      \"value\": 0.8,\n"
                        "      \"unit\": \"A\""),
              std::string::npos)
        << text;
    // The raw number stays the unsigned register content, 65531, while the value for people is
    // signed: 65531 - 65536 = -5.
    EXPECT_NE(text.find("\"raw\": 65531,\n      \"value\": -5"), std::string::npos) << text;
    // Commands and the service login are not settings. They must not get into the file, where a
    // restore could take them for values to write.
    for (const char *left : {"InputServiceLogin", "CommandSaveSetting", "CommandResetLampResource",
                             "CommandResetMaxPoints", "CommandResetSetting", "OnLineSwitchOnOff"})
        EXPECT_EQ(text.find(left), std::string::npos) << left;

    // The second argument is the type of the ballast the file is meant for; it matches here, so no
    // option to accept another device is needed.
    const ReadResult back = ReadSettingsFile(text, {"VEXO-800"});
    ASSERT_TRUE(back) << DescribeProblem(*back.problem);
    EXPECT_EQ(back.file->values, file.values);
    EXPECT_EQ(back.file->deviceType, "VEXO-800");
    EXPECT_EQ(back.file->firmware, file.firmware);
    EXPECT_EQ(back.file->readAt, file.readAt);
    EXPECT_EQ(back.file->line.baud, 19200);
    EXPECT_EQ(back.file->line.parity, SerialParity::Even);
    EXPECT_EQ(back.file->line.stopBits, SerialStopBits::Two);
    EXPECT_EQ(back.file->name, "") << "no name given, none written";
    // The device type must not be put in as a name when the engineer gave none.
    EXPECT_EQ(text.find("\"name\": \"VEXO"), std::string::npos);

    // The engineer's name for the ballast, when there is one.
    SettingsFile named = file;
    // Letters outside ASCII and quotes inside the name have to survive both the writer's escaping
    // and the reader.
    named.name = "Реактор 1, лампа \"3\"";
    const ReadResult namedBack = ReadSettingsFile(WriteSettingsFile(named), {"VEXO-800"});
    ASSERT_TRUE(namedBack) << DescribeProblem(*namedBack.problem);
    EXPECT_EQ(namedBack.file->name, named.name);
}

TEST(BackupFile, SaveReplacesAFileWholeAndLoadReadsIt)
{
    const std::string path = testing::TempDir() + "backupFileTest.json";
    {
        // Puts an older file in the way. The unnamed stream closes at the end of the statement,
        // before the save begins.
        std::ofstream(path) << "old";
    }
    // An empty text means that the save succeeded; otherwise it holds the reason.
    ASSERT_EQ(SaveSettingsFile(sampleFile(), path), "");
    const ReadResult back = LoadSettingsFile(path);
    ASSERT_TRUE(back) << DescribeProblem(*back.problem);
    EXPECT_EQ(back.file->values, sampleFile().values);
    std::remove(path.c_str());

    // The file has just been removed, so this reading fails on the missing file and not on its
    // content.
    const ReadResult missing = LoadSettingsFile(path);
    ASSERT_TRUE(missing.problem);
    EXPECT_EQ(missing.problem->kind, FileProblem::Kind::Unreadable);
    EXPECT_EQ(SaveSettingsFile(sampleFile(), "/nonexistent-dir/x.json"),
              "No such file or directory");
}

// A .part left by a save that was cut off, or a link planted under that name, is never written
// through; the save says what is in the way and the file it was to replace stays as it was.
TEST(BackupFile, SaveNeverWritesThroughWhatLiesUnderTheTemporaryName)
{
    const std::string dir = testing::TempDir() + "backupFilePart/";
    // Clears what an interrupted earlier run may have left, since an old .part would change the
    // outcome.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "lamp.vexo.json";
    const std::string victim = dir + "victim.txt";
    std::ofstream(path) << "kept";
    std::ofstream(victim) << "victim";

    // First a plain file lies under the temporary name, then a link to the victim. Both have to be
    // refused in the same way, and in the second round a write through the link would show in the
    // victim's text.
    for (const bool asLink : {false, true}) {
        if (asLink)
            std::filesystem::create_symlink(victim, path + ".part");
        else
            std::ofstream(path + ".part") << "half";
        const std::string why = SaveSettingsFile(sampleFile(), path);
        EXPECT_NE(why.find("lamp.vexo.json.part is in the way"), std::string::npos) << why;
        // Both files hold a single word, so reading one word gets all of the content.
        std::ifstream kept(path), untouched(victim);
        std::string text, other;
        kept >> text;
        untouched >> other;
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(other, "victim");
        // Removes the link itself and not the file it leads to, so the victim is still there.
        std::filesystem::remove(path + ".part");
    }
    // With the name free again the same save goes through, and its own .part is gone afterwards.
    EXPECT_EQ(SaveSettingsFile(sampleFile(), path), "");
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    std::filesystem::remove_all(dir);
}

struct BadFile
{
    const char *what;
    // A plain function pointer, which a lambda converts to only if it captures nothing. It gets
    // the good text and returns the spoiled one.
    std::string (*spoil)(const std::string &);
    FileProblem::Kind kind;
    const char *message; // DescribeProblem's text
};

const BadFile BadFiles[] = {
    {"cut short", [](const std::string &t) { return t.substr(0, t.find("\"line\"")); },
     FileProblem::Kind::Syntax, "line 13, column 3: not valid JSON"},
    {"missing comma",
     [](const std::string &t) { return replaced(t, "\"schema\": 1,", "\"schema\": 1"); },
     FileProblem::Kind::Syntax, "line 4, column 10: not valid JSON"},
    {"number too large for a double",
     [](const std::string &t) { return replaced(t, "\"schema\": 1,", "\"schema\": 1e999,"); },
     FileProblem::Kind::Syntax,
     "line 3, column 13: not valid JSON: number overflow parsing '1e999'"},
    {"not ours", [](const std::string &) { return std::string("{\"a\": 1}"); },
     FileProblem::Kind::NotSettingsFile, "not a ballast settings file"},
    {"newer schema",
     [](const std::string &t) { return replaced(t, "\"schema\": 1", "\"schema\": 2"); },
     FileProblem::Kind::NewerSchema,
     "written by a newer program (schema 2, this program reads "
     "up to 1)"},
    {"missing setting",
     [](const std::string &t) { return replaced(t, "\"LampStabMode\"", "\"LampStabMode_\""); },
     FileProblem::Kind::UnknownKey, "unknown key settings.LampStabMode_"},
    {"missing raw",
     [](const std::string &t) { return replaced(t, "\"raw\": 800", "\"rew\": 800"); },
     FileProblem::Kind::UnknownKey, "unknown key settings.NominalLampCurrent_mA.rew"},
    {"missing top key",
     [](const std::string &t) { return replaced(t, "\"readAt\"", "\"readAT\""); },
     FileProblem::Kind::UnknownKey, "unknown key readAT"},
    {"name not a text",
     [](const std::string &t) {
         // The name goes in right after the firmware, so it lands inside the device object and is
         // reported as device.name.
         return replaced(t, "\"firmware\": \"v2.14 build 7\"",
                         "\"firmware\": \"v2.14 build 7\", \"name\": 7");
     },
     FileProblem::Kind::WrongType, "key device.name must be a string"},
    {"wrong type",
     [](const std::string &t) { return replaced(t, "\"raw\": 800", "\"raw\": \"800\""); },
     FileProblem::Kind::WrongType,
     "key settings.NominalLampCurrent_mA.raw must be an integer 0..65535"},
    {"raw too big",
     [](const std::string &t) { return replaced(t, "\"raw\": 800", "\"raw\": 65536"); },
     FileProblem::Kind::BadValue,
     "key settings.NominalLampCurrent_mA.raw is 65536, must be an integer 0..65535"},
    {"negative raw",
     [](const std::string &t) { return replaced(t, "\"raw\": 800", "\"raw\": -1"); },
     FileProblem::Kind::BadValue,
     "key settings.NominalLampCurrent_mA.raw is -1, must be an integer 0..65535"},
    {"fraction", [](const std::string &t) { return replaced(t, "\"raw\": 800", "\"raw\": 800.5"); },
     FileProblem::Kind::WrongType,
     "key settings.NominalLampCurrent_mA.raw must be an integer 0..65535"},
    {"register of another setting",
     [](const std::string &t) { return replaced(t, "\"register\": 40037", "\"register\": 40040"); },
     FileProblem::Kind::RegisterMismatch,
     "key settings.NominalLampCurrent_mA.register is 40040, but this setting is register 40037"},
    {"other device", [](const std::string &t) { return replaced(t, "VEXO-800", "VEXO-450"); },
     FileProblem::Kind::OtherDevice,
     "the file is from a \"VEXO-450\", the ballast is a \"VEXO-800\""},
    {"given twice",
     [](const std::string &t) {
         // Many JSON readers silently keep one of two equal keys. Here either number could be the
         // intended one, so the file is refused.
         return replaced(t, "\"raw\": 800,", "\"raw\": 800, \"raw\": 900,");
     },
     FileProblem::Kind::DuplicateKey, "key settings.NominalLampCurrent_mA.raw is given twice"},
    {"line rate",
     [](const std::string &t) { return replaced(t, "\"baud\": 19200", "\"baud\": 19000"); },
     FileProblem::Kind::BadValue, "key line.baud is 19000, must be one of"},
    {"object expected",
     [](const std::string &t) { return replaced(t, "\"device\": {", "\"device\": [{"); },
     FileProblem::Kind::Syntax, "not valid JSON"},
};

TEST(BackupFile, EachBadFileIsRefusedNamingTheKeyOrLine)
{
    const std::string good = WriteSettingsFile(sampleFile());
    // The ASSERT checks end the whole loop at the first file that is wrongly accepted, because the
    // checks after them dereference the problem.
    for (const BadFile &bad : BadFiles) {
        const ReadResult result = ReadSettingsFile(bad.spoil(good), {"VEXO-800"});
        ASSERT_FALSE(result) << bad.what;
        ASSERT_TRUE(result.problem) << bad.what;
        EXPECT_EQ(result.problem->kind, bad.kind) << bad.what;
        // Only a part of the message has to match, so an entry may give just its beginning or
        // leave out the parser's own wording.
        EXPECT_NE(DescribeProblem(*result.problem).find(bad.message), std::string::npos)
            << bad.what << ": " << DescribeProblem(*result.problem);
    }
}

TEST(BackupFile, MissingSettingIsNamed)
{
    std::string text = WriteSettingsFile(sampleFile());
    // The search includes the four spaces of indentation, so the cut runs from the start of one
    // entry to the start of the next. It takes the trailing comma along and leaves valid JSON.
    // This relies on the writer putting NominalLampCurrent_mA after LampStabMode.
    const auto from = text.find("    \"LampStabMode\"");
    const auto to = text.find("    \"NominalLampCurrent_mA\"");
    text.erase(from, to - from);
    // No device type is given, so the type in the file is not compared with one.
    const ReadResult result = ReadSettingsFile(text);
    ASSERT_TRUE(result.problem);
    EXPECT_EQ(DescribeProblem(*result.problem), "key settings.LampStabMode is missing");
}

TEST(BackupFile, WarnedUserMayTakeAnotherDeviceOrANewerSchema)
{
    std::string text = WriteSettingsFile(sampleFile());
    text = replaced(text, "\"schema\": 1", "\"schema\": 3");
    // An unknown key is an error in a schema 1 file, but has to be tolerated in a newer one whose
    // schema was accepted.
    text = replaced(text, "\"readAt\"", "\"comment\": \"new\", \"readAt\"");
    ReadOptions options{"VEXO-450"};
    options.acceptNewerSchema = true;
    // The two permissions are separate: accepting the newer schema does not also accept a file
    // from another device.
    EXPECT_EQ(ReadSettingsFile(text, options).problem->kind, FileProblem::Kind::OtherDevice);
    options.acceptOtherDevice = true;
    const ReadResult taken = ReadSettingsFile(text, options);
    ASSERT_TRUE(taken);
    // The file's own schema number is kept and not lowered to the 1 this program writes.
    EXPECT_EQ(taken.file->schema, 3);
    EXPECT_EQ(taken.file->values, sampleFile().values);
}

} // namespace
} // namespace Project2::Backup

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Backup, compare and restore through the device link against the simulator: exactly the
// changed settings are found and written back, what the ballast refuses is reported, and a line
// fault in the middle of a restore loses no setting; a new address is free only when nothing
// answers there.
#include "backup/DeviceSettings.h"
#include "backup/LineAddressCheck.h"
#include "backup/RestoreRun.h"
#include "devlinkSimFixture.h"
#include "reliabilityWriteLog.h"

#include <gmock/gmock.h>

namespace Project2::Test {
namespace {

using namespace Backup;
using testing::ElementsAre;
using testing::IsEmpty;

// Keeps the order of the rows, so ElementsAre on the result checks the order as well as the names.
std::vector<std::string> names(const auto &rows)
{
    std::vector<std::string> out;
    for (const auto &row : rows)
        out.push_back(row.setting->name);
    return out;
}

class BackupWithSim : public LinkToSim
{
protected:
    SettingsFile backup()
    {
        const DeviceSnapshot snapshot = ReadDeviceSnapshot(link.ballast());
        EXPECT_TRUE(snapshot.outcome.done()) << snapshot.outcome.detail;
        return MakeSettingsFile(snapshot, Endpoint{sim.path()}, "test");
    }

    DeviceValues deviceValues()
    {
        DeviceValues values;
        EXPECT_TRUE(ReadDeviceValues(link.ballast(), values).done());
        return values;
    }

    Level enter(Level level)
    {
        Level got = Level::Normal;
        const RequestOutcome outcome = link.ballast().requestLevel(level, got);
        EXPECT_TRUE(outcome.done()) << outcome.detail;
        return got;
    }

    // Pairs of register and value in the order written. Asking for the log also empties it, so a
    // call with its result dropped marks the start of what a test wants to count.
    std::vector<std::pair<int, int>> loggedWrites() { return parseWriteLog(command("writes")); }
};

TEST_F(BackupWithSim, ThreeChangedSettingsAreFoundAndExactlyThoseAreWrittenBack)
{
    command("name VEXO-UV 250");
    command("version FW 3.14");
    const SettingsFile file = backup();
    EXPECT_EQ(file.deviceType, "VEXO-UV 250");
    EXPECT_EQ(file.firmware, "FW 3.14");
    EXPECT_EQ(file.values[SettingIndex(*FindSetting("NominalLampPower_Wt"))], simRegister(40024));

    command("set NominalLampPower_Wt 700");
    command("set HeatingCathodesTime_Sec 9");
    command("set LeakageInLampCableProtection_OnOff " + std::to_string(1 - simRegister(40045)));
    EXPECT_THAT(names(Differences(file, deviceValues())),
                ElementsAre("NominalLampPower_Wt", "HeatingCathodesTime_Sec",
                            "LeakageInLampCableProtection_OnOff"));

    ASSERT_EQ(enter(Level::Service), Level::Service);
    loggedWrites(); // from here on, only the restore's writes
    const RestorePlan plan = PlanRestore(file, deviceValues(), Level::Service);
    const RestoreReport report = RunRestore(link.ballast(), plan);
    EXPECT_TRUE(report.allTook());
    EXPECT_EQ(report.writes.size(), 3u);
    const auto i = [&](const char *name) {
        return static_cast<int>(file.values[SettingIndex(*FindSetting(name))]);
    };
    EXPECT_THAT(loggedWrites(),
                ElementsAre(std::pair{40024, i("NominalLampPower_Wt")},
                            std::pair{40031, i("HeatingCathodesTime_Sec")},
                            std::pair{40045, i("LeakageInLampCableProtection_OnOff")}));
    EXPECT_THAT(Differences(file, deviceValues()), IsEmpty());
    EXPECT_EQ(enter(Level::Normal), Level::Normal);
}

TEST_F(BackupWithSim, SettingsTheLevelMayNotChangeAreSkippedAndARefusalIsReported)
{
    const SettingsFile file = backup();
    command("set ACVoltageCalibrateCoefficient 7");
    command("set HeatingLamp_Prc 55");
    const RestorePlan plan = PlanRestore(file, deviceValues(), Level::Service);
    EXPECT_THAT(names(plan.skipped), ElementsAre("ACVoltageCalibrateCoefficient"));
    EXPECT_EQ(plan.skipped[0].required, Level::SuperService);

    // The ballast is still in normal mode: it refuses what the plan thought it could write.
    const RestoreReport report = RunRestore(link.ballast(), plan);
    ASSERT_EQ(report.writes.size(), 1u);
    EXPECT_EQ(report.writes[0].outcome, WriteResult::Outcome::Refused);
    EXPECT_EQ(report.writes[0].exceptionCode, 1);
    EXPECT_FALSE(report.lineLost);
    EXPECT_EQ(simRegister(40027), 55);
}

TEST_F(BackupWithSim, LineFaultMidRestoreReportsWhatWasWrittenAndTheRestIsWrittenLater)
{
    const SettingsFile file = backup();
    command("set NominalLampPower_Wt 700");
    command("set HeatingLamp_Prc 55");
    command("set HeatingCathodesTime_Sec 9");
    ASSERT_EQ(enter(Level::Service), Level::Service);
    loggedWrites();

    // The first write and its read-back get through, then the line dies for every try.
    const RestorePlan plan = PlanRestore(file, deviceValues(), Level::Service);
    command("fault drop next 20 skip 2");
    const RestoreReport cut = RunRestore(link.ballast(), plan);
    ASSERT_EQ(cut.writes.size(), 3u);
    EXPECT_EQ(cut.writes[0].outcome, WriteResult::Outcome::Took);
    EXPECT_EQ(cut.writes[1].outcome, WriteResult::Outcome::NotWritten);
    EXPECT_EQ(cut.writes[2].outcome, WriteResult::Outcome::NotAttempted);
    EXPECT_TRUE(cut.lineLost);
    EXPECT_EQ(loggedWrites().size(), 1u);

    command("fault clear");
    const RestorePlan rest = PlanRestore(file, deviceValues(), Level::Service);
    EXPECT_THAT(names(rest.writes), ElementsAre("HeatingLamp_Prc", "HeatingCathodesTime_Sec"));
    EXPECT_TRUE(RunRestore(link.ballast(), rest).allTook());
    EXPECT_THAT(Differences(file, deviceValues()), IsEmpty());
}

TEST_F(BackupWithSim, StopBeforeASettingLeavesItAndTheRestUntried)
{
    const SettingsFile file = backup();
    command("set NominalLampPower_Wt 700");
    command("set HeatingLamp_Prc 55");
    ASSERT_EQ(enter(Level::Service), Level::Service);
    loggedWrites();
    std::stop_source stop;
    RestoreOptions options;
    options.progress = [&](const WriteResult &) { stop.request_stop(); };
    const RestoreReport report =
        RunRestore(link.ballast(), PlanRestore(file, deviceValues(), Level::Service),
                   stop.get_token(), options);
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.writes[0].outcome, WriteResult::Outcome::Took);
    EXPECT_EQ(report.writes[1].outcome, WriteResult::Outcome::NotAttempted);
    EXPECT_EQ(loggedWrites().size(), 1u);
}

// Only silence at the address counts as free; whatever answers there, or a line that cannot be
// asked, keeps the ballast where it is. The link's own address is untouched by the check.
TEST_F(BackupWithSim, AnAddressIsFreeOnlyWhenNothingAnswersThere)
{
    using Verdict = AddressCheck::Verdict;
    struct Case
    {
        const char *what;
        std::uint16_t address;
        const char *fault; // armed in the simulator first, or nullptr
        Verdict verdict;
        const char *detail;
    };
    const Case cases[] = {
        {"nobody there", 12, nullptr, Verdict::Free, ""},
        {"the ballast answers", 100, nullptr, Verdict::Taken, "a device answers there"},
        {"it answers with an exception", 100, "fault exception 2 next 1", Verdict::Taken,
         "exception 2"},
        {"its answer is spoiled", 100, "fault crc next 1", Verdict::Taken, "cannot be read"},
    };
    link.UnitIdentifier = 7;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fault)
            command(c.fault);
        const AddressCheck check = CheckAddressFree(link, c.address);
        EXPECT_EQ(check.verdict, c.verdict) << check.detail;
        EXPECT_THAT(check.detail, testing::HasSubstr(c.detail));
        EXPECT_EQ(link.UnitIdentifier, 7);
    }
    {
        BusLock guard(link);
        link.Disconnect();
    }
    EXPECT_EQ(CheckAddressFree(link, 12).verdict, Verdict::Unknown);
}

} // namespace
} // namespace Project2::Test

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Compare and the restore plan: exactly the differing settings, split by what the service level
// may change, the ballast's line settings kept unless asked for, with an impossible value
// refusing the whole file.
#include "backup/RestorePlan.h"
#include "backup/SettingsCompare.h"
#include "model/AccessCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Project2::Backup {
namespace {

// The lookup result is dereferenced without a check, so a name must exist in the settings table.
// The index serves both file.values and the device values, because the fixture fills the two in
// the order of Settings().
std::size_t at(const char *name)
{
    return SettingIndex(*FindSetting(name));
}

// File and device start out equal and hold one value for each setting, so a test sees exactly the
// differences it makes itself.
struct Fixture
{
    SettingsFile file;
    DeviceValues device;

    Fixture()
    {
        for (const StoredSetting &setting : Settings()) {
            // A setting with a negative minimum starts at 0 and the others at their minimum.
            // Without this a coefficient whose low end is -20 would start as the raw word 65516.
            // The Modbus address starts at 1, which a later test relies on.
            const auto v = static_cast<std::uint16_t>(setting.min < 0 ? 0 : setting.min);
            file.values.push_back(v);
            device.push_back(v);
        }
    }
    // Changes the file side only and takes the raw register word without a range check, so a test
    // can plant impossible values. Negative numbers go in as two's complement.
    void fileHas(const char *name, std::uint16_t v) { file.values[at(name)] = v; }
};

// Keeps the order of the rows, so comparing its result also checks the order of the plan. It takes
// any list whose rows have a setting pointer: differences, writes, skipped, kept or out of range.
std::vector<std::string> names(const auto &rows)
{
    std::vector<std::string> out;
    for (const auto &row : rows)
        out.push_back(row.setting->name);
    return out;
}

TEST(BackupCompare, ListsExactlyTheDifferingSettingsAndTheUnreadOnes)
{
    Fixture f;
    EXPECT_TRUE(Differences(f.file, f.device).empty());
    f.fileHas("HeatingLamp_Prc", 80);
    f.fileHas("LampStartMode", 7);
    // An empty device value stands for a setting that was not read. It counts as a difference even
    // though the file value was left alone.
    f.device[at("NominalLampPower_Wt")].reset();
    const auto rows = CompareSettings(f.file, f.device);
    // CompareSettings also returns the rows that are equal, one per setting; Differences narrows
    // them down.
    EXPECT_EQ(rows.size(), Settings().size());
    // The order is that of the settings table, not of the edits above: the lamp power was touched
    // last and comes first.
    EXPECT_EQ(
        names(Differences(f.file, f.device)),
        (std::vector<std::string>{"NominalLampPower_Wt", "HeatingLamp_Prc", "LampStartMode"}));
}

TEST(BackupPlan, TheLevelDecidesWhatIsWrittenAndWhatIsSkippedWithTheLevelItNeeds)
{
    Fixture f;
    f.fileHas("DeviceModbusBaudRate", 5);
    f.fileHas("NominalLampPower_Wt", 450);
    f.fileHas("AfterPowerUpSwitchOnOff", 1);
    f.fileHas("ACVoltageCalibrateCoefficient", 0xFFFB); // -5
    // 30 is one of the two values the on/off switch can set, so the normal level may write it. The
    // device gets 120 to make sure that the two sides differ.
    f.fileHas("DeviceModbusAutoOffTimeIfDisconnected_Sec", 30);
    f.device[at("DeviceModbusAutoOffTimeIfDisconnected_Sec")] = 120;

    // Passed explicitly because the default policy keeps line settings, which would take the baud
    // rate out of both lists checked here.
    constexpr auto line = LineSettingsPolicy::Restore;
    const RestorePlan normal = PlanRestore(f.file, f.device, Level::Normal, line);
    EXPECT_EQ(names(normal.writes),
              (std::vector<std::string>{"AfterPowerUpSwitchOnOff",
                                        "DeviceModbusAutoOffTimeIfDisconnected_Sec"}));
    EXPECT_EQ(names(normal.skipped),
              (std::vector<std::string>{"DeviceModbusBaudRate", "NominalLampPower_Wt",
                                        "ACVoltageCalibrateCoefficient"}));
    // Index 2 is the voltage coefficient, as the order checked just above guarantees.
    EXPECT_EQ(normal.skipped[2].required, Level::SuperService);

    // Line settings go last, whatever their register order.
    const RestorePlan service = PlanRestore(f.file, f.device, Level::Service, line);
    EXPECT_EQ(names(service.writes),
              (std::vector<std::string>{"NominalLampPower_Wt", "AfterPowerUpSwitchOnOff",
                                        "DeviceModbusAutoOffTimeIfDisconnected_Sec",
                                        "DeviceModbusBaudRate"}));
    EXPECT_EQ(names(service.skipped), (std::vector<std::string>{"ACVoltageCalibrateCoefficient"}));

    const RestorePlan super = PlanRestore(f.file, f.device, Level::SuperService, line);
    // All five differences made above are written, the coefficient included.
    EXPECT_EQ(super.writes.size(), 5u);
    EXPECT_TRUE(super.skipped.empty());

    // A time other than the switch's two needs the time box, which service mode unlocks.
    f.fileHas("DeviceModbusAutoOffTimeIfDisconnected_Sec", 45);
    // The three settings skipped before plus the time of 45; only AfterPowerUpSwitchOnOff is left
    // to write.
    EXPECT_EQ(PlanRestore(f.file, f.device, Level::Normal, line).skipped.size(), 4u);
}

TEST(BackupPlan, LineSettingsAreKeptUnlessAskedForAndTheNewAddressIsNamed)
{
    Fixture f;
    f.fileHas("DeviceModbusAddress", 3);
    f.fileHas("DeviceModbusParity", 1);
    f.fileHas("NominalLampPower_Wt", 450);
    for (const Level level : {Level::Normal, Level::Service, Level::SuperService}) {
        // The policy argument is left out on purpose: keeping the line settings has to be the
        // default.
        const RestorePlan kept = PlanRestore(f.file, f.device, level);
        EXPECT_EQ(names(kept.keptLine),
                  (std::vector<std::string>{"DeviceModbusAddress", "DeviceModbusParity"}));
        // 1 is the fixture's starting address, the minimum of that setting, and 3 is what the file
        // asks for.
        EXPECT_EQ(kept.keptLine[0].device, 1);
        EXPECT_EQ(kept.keptLine[0].value, 3);
        // Kept line settings have a list of their own. They must not turn up as writes, nor as
        // skipped for want of a level.
        for (const auto &w : kept.writes)
            EXPECT_FALSE(IsLineSetting(*w.setting)) << w.setting->name;
        for (const auto &s : kept.skipped)
            EXPECT_FALSE(IsLineSetting(*s.setting)) << s.setting->name;
        // No address is written, so the ballast still answers at its old one and there is none to
        // name.
        EXPECT_EQ(kept.newAddress(), std::nullopt);
    }
    const RestorePlan asked =
        PlanRestore(f.file, f.device, Level::Service, LineSettingsPolicy::Restore);
    EXPECT_TRUE(asked.keptLine.empty());
    // The lamp power goes before the address and parity.
    EXPECT_EQ(names(asked.writes),
              (std::vector<std::string>{"NominalLampPower_Wt", "DeviceModbusAddress",
                                        "DeviceModbusParity"}));
    EXPECT_EQ(asked.newAddress(), 3);
}

// One file for many ballasts: each keeps its own coefficients whatever the level, and says so.
TEST(BackupPlan, KeptCalibrationIsSkippedForItsOwnReasonAtEveryLevel)
{
    Fixture f;
    f.fileHas("ACVoltageCalibrateCoefficient", 0xFFFB);
    f.fileHas("ACLoadPowerCalibrateCoefficient", 3);
    f.fileHas("LampCurrentCalibrateCoefficient", 1);
    f.fileHas("NominalLampPower_Wt", 450);
    for (const Level level : {Level::Normal, Level::Service, Level::SuperService}) {
        const RestorePlan plan =
            PlanRestore(f.file, f.device, level, LineSettingsPolicy::Keep, CalibrationPolicy::Keep);
        // The three coefficients are skipped at each level. The normal level also skips the lamp
        // power, so 4 - 1 = 3 there.
        EXPECT_EQ(names(plan.skipped).size() - (level == Level::Normal ? 1 : 0), 3u);
        // At the normal level a coefficient fails on both counts, level and policy; the
        // calibration reason has to win.
        for (const SkippedSetting &s : plan.skipped)
            EXPECT_EQ(s.reason,
                      IsCalibration(*s.setting) ? SkipReason::OwnCalibration : SkipReason::Level)
                << s.setting->name;
        for (const PlannedWrite &w : plan.writes)
            EXPECT_FALSE(IsCalibration(*w.setting)) << w.setting->name;
    }
    // A restore into one ballast writes them at the level they need.
    const RestorePlan own = PlanRestore(f.file, f.device, Level::SuperService);
    EXPECT_TRUE(own.skipped.empty());
    // Three coefficients and the lamp power. The omitted calibration policy therefore lets
    // coefficients through when the level allows it.
    EXPECT_EQ(own.writes.size(), 4u);
    EXPECT_EQ(PlanRestore(f.file, f.device, Level::Service).skipped.at(0).reason,
              SkipReason::Level);
}

TEST(BackupPlan, OneImpossibleValueRefusesTheWholeFile)
{
    struct Case
    {
        const char *name;
        std::uint16_t value;
        bool inRange;
    };
    // Pairs on both sides of a limit pin it down: 0xFFEC is 65516 - 65536 = -20 and passes, 0xFFEB
    // is -21 and does not. The auto-off time has a gap in its range, with 0 accepted and 29
    // refused.
    const Case cases[] = {
        {"NominalLampPower_Wt", 1000, true},
        {"NominalLampPower_Wt", 1001, false},
        {"HeatingCathodesTime_Sec", 16, false},
        {"DeviceModbusAddress", 0, false},
        {"DeviceModbusBaudRate", 11, false},
        {"AfterPowerUpSetPower_Prc", 60, false},
        {"ACVoltageCalibrateCoefficient", 0xFFEC, true}, // -20
        {"ACVoltageCalibrateCoefficient", 0xFFEB, false},
        {"DeviceModbusAutoOffTimeIfDisconnected_Sec", 0, true},
        {"DeviceModbusAutoOffTimeIfDisconnected_Sec", 29, false},
        {"DeviceModbusAutoOffTimeIfDisconnected_Sec", 513, false},
        {"NominalLampCurrent_mA", 10001, false},
    };
    for (const Case &c : cases) {
        // A new fixture for each case, so that a bad value does not carry over into the next one.
        Fixture f;
        f.fileHas("HeatingLamp_Prc", 90); // a good difference that must not go out alone
        f.fileHas(c.name, c.value);
        // The highest level rules out skipping for level, so a refusal can come from the value
        // alone. Line settings are kept by default here, yet address 0 and baud code 11 still
        // refuse the file: values are checked even when they would not be written.
        const RestorePlan plan = PlanRestore(f.file, f.device, Level::SuperService);
        EXPECT_EQ(plan.refused(), !c.inRange) << c.name << " " << c.value;
        if (!c.inRange) {
            EXPECT_TRUE(plan.writes.empty());
            EXPECT_EQ(names(plan.outOfRange), std::vector<std::string>{c.name});
        }
    }
}

TEST(BackupPlan, LevelFollowsTheLoginRegister)
{
    // A login register that was not read gives the lowest level, the same as one that reads 0.
    EXPECT_EQ(serviceLevelFromLogin(std::nullopt), Level::Normal);
    EXPECT_EQ(serviceLevelFromLogin(0), Level::Normal);
    EXPECT_EQ(serviceLevelFromLogin(AccessCodes::Service), Level::Service);
    EXPECT_EQ(serviceLevelFromLogin(AccessCodes::SuperService), Level::SuperService);
}

} // namespace
} // namespace Project2::Backup

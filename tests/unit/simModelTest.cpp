// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The simulated ballast as the service tool relies on it: start sequence, levels, protections,
// write rules, service login, save with its states, commands, counters and auto-off.
#include "link/IdentityText.h"
#include "model/AccessCodes.h"
#include "model/ModbusExceptions.h"
#include "model/RegisterMap.h"
#include "sim/BallastModel.h"
#include "sim/IdentityText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Project2::Sim {
namespace {

using testing::ElementsAreArray;

// Each test gets a fresh model in state 0, and time moves only when the test advances it. The
// helpers reach the model by two roads: write() as a request from the line does, with levels and
// limits checked, and set() as the console does.
class Ballast : public testing::Test
{
protected:
    static ModelConfig config()
    {
        ModelConfig c;
        c.jitter = false; // exact measurements, so tests can compare them
        c.typeName = "VEXO test";
        c.firmware = "1.0";
        return c;
    }

    std::uint16_t reg(const VexoDataClass &cell) const { return *model.get(cell.GetAddress()); }
    int state() const { return reg(SystemState); }
    std::optional<ModbusException> write(const VexoDataClass &cell, std::uint16_t value)
    {
        return model.write(cell.GetAddress(), value);
    }
    // Skips the write rules and touches only the working copy of a setting, which powerCycle()
    // discards. A measurement set this way stays pinned until it is released; a counter runs on
    // from the value given.
    void set(const VexoDataClass &cell, std::uint16_t value)
    {
        model.set(cell.GetAddress(), value);
    }
    // The login register takes a wrong code without refusal too and then reads 0, so the check
    // here covers the write, not the level reached.
    void login(std::uint16_t code) { ASSERT_EQ(write(InputServiceLogin, code), std::nullopt); }

    // The sum of binary 0.05 steps is not exact, so a run can last a step longer than asked:
    // run(1) may take 21 steps instead of 20.
    void run(double seconds, double step = 0.05)
    {
        for (double t = 0; t < seconds; t += step)
            model.advance(step);
    }

    // Distinct states in the order they were reported, sampled every 50 ms.
    std::vector<int> statesDuring(double seconds)
    {
        // The list opens with the present state and grows on a change, so a state entered again is
        // listed again (4, 5, 4, 5). One passed through within a single 50 ms step is not seen.
        std::vector<int> seen{state()};
        for (double t = 0; t < seconds; t += 0.05) {
            model.advance(0.05);
            if (state() != seen.back())
                seen.push_back(state());
        }
        return seen;
    }

    // Returns at once if the state is already there. The limit is simulated time and ends the loop
    // when the state never comes.
    void runUntilState(int wanted, double limit = 120)
    {
        for (double t = 0; t < limit && state() != wanted; t += 0.05)
            model.advance(0.05);
        ASSERT_EQ(state(), wanted);
    }

    BallastModel model{config()};
};

// ---------------------------------------------------------------- start and stop

struct StartCase
{
    const char *name;
    std::uint16_t startMode;
    bool protections;
    std::vector<int> states;
    std::uint16_t onAfterwards;
    // Ignitions counted, not switch-ons: a run that stops after heating leaves 0.
    std::uint16_t starts;
};

class StartSequence : public Ballast, public testing::WithParamInterface<StartCase>
{
};

TEST_P(StartSequence, RunsThePhasesOfItsStartModeInOrder)
{
    const StartCase &c = GetParam();
    set(LampStartMode, c.startMode);
    set(LeakageFromLampCableProtection_OnOff, c.protections);
    set(LeakageInLampCableProtection_OnOff, c.protections);

    // The settings go in before the first step, so the very first start already follows them. 40 s
    // is enough for the longest sequence here.
    EXPECT_THAT(statesDuring(40), ElementsAreArray(c.states));
    EXPECT_EQ(reg(OnLineSwitchOnOff), c.onAfterwards);
    EXPECT_EQ(reg(StartLampCounter_Pcs), c.starts);
}

// States 10 and 12 belong to the leakage checks and drop out when the protections are off. Mode 2
// leaves after state 5 and mode 5 after state 4, both by way of 15; mode 7 goes from the pause
// straight to 1. Where the ballast ends the run itself, the operator's switch reads 0 afterwards.
INSTANTIATE_TEST_SUITE_P(
    Modes, StartSequence,
    testing::Values(
        StartCase{"Runs", 0, true, {0, 2, 3, 10, 11, 12, 13, 14, 4, 5, 6, 7}, 1, 1},
        StartCase{"RunsWithoutLeakageChecks", 0, false, {0, 2, 3, 11, 13, 14, 4, 5, 6, 7}, 1, 1},
        StartCase{"StopsAfterIgnition", 2, true, {0, 2, 3, 10, 11, 12, 13, 14, 4, 5, 15, 1}, 0, 1},
        StartCase{"StopsAfterHeating", 5, false, {0, 2, 3, 11, 13, 14, 4, 15, 1}, 0, 0},
        StartCase{"NeverStarts", 7, true, {0, 2, 1}, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Ballast, StaysOffAfterPowerUpWhenSoSetAndStartsWithoutPauseWhenSwitchedOn)
{
    set(AfterPowerUpSwitchOnOff, 0);
    model.powerCycle(); // the stored setting is still "on": the console set only the RAM copy
    EXPECT_EQ(reg(OnLineSwitchOnOff), 1);

    set(OnLineSwitchOnOff, 0);
    run(3);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(reg(TimeBeforStart_Sec), 0);

    ASSERT_EQ(write(OnLineSwitchOnOff, 1), std::nullopt);
    model.advance(0.05);
    EXPECT_EQ(state(), 3) << "the pause belongs to the start after power-up only";
    runUntilState(7);
}

TEST_F(Ballast, PauseCountsDownInTimeBeforeStart)
{
    set(AfterPowerUpTimeBeforStart_Sec, 10);
    runUntilState(2);
    EXPECT_EQ(reg(TimeBeforStart_Sec), 10);
    run(4);
    EXPECT_EQ(reg(TimeBeforStart_Sec), 6);
}

TEST_F(Ballast, SwitchingOffStopsThroughTheLampRelayOnlyWhenItIsClosed)
{
    runUntilState(7);
    ASSERT_EQ(write(OnLineSwitchOnOff, 0), std::nullopt);
    // Listed from 7 because no time has passed since the write. With the relay closed the stop
    // goes through 15; from state 3, further down, it goes directly to 1.
    EXPECT_THAT(statesDuring(2), ElementsAreArray({7, 15, 1}));

    ASSERT_EQ(write(OnLineSwitchOnOff, 1), std::nullopt);
    runUntilState(3);
    ASSERT_EQ(write(OnLineSwitchOnOff, 0), std::nullopt);
    EXPECT_THAT(statesDuring(2), ElementsAreArray({3, 1}));
}

TEST_F(Ballast, OneLongStepPassesThroughEveryPhase)
{
    // The model has to work through the phases inside one call, with a single ignition and the
    // right minute counts. Lit for about 581 s, the lamp has 9 whole minutes; the ballast has 10.
    model.advance(600); // a sped-up clock between two wake-ups
    EXPECT_EQ(state(), 7);
    EXPECT_EQ(reg(StartLampCounter_Pcs), 1);
    EXPECT_EQ(reg(LampResource_Minutes), 9) << "lit from about 19 s after power-up";
    EXPECT_EQ(reg(VexoResource_Minutes), 10);
}

// ---------------------------------------------------------------- measurements and levels

struct LevelCase
{
    std::uint16_t stabMode;
    std::uint16_t written;
    std::uint16_t level; // what the ballast keeps and works to
};

class Level : public Ballast, public testing::WithParamInterface<LevelCase>
{
};

TEST_P(Level, FollowsTheSetLevelAfterTheHeatingTimeInItsStabilisationMode)
{
    const LevelCase &c = GetParam();
    set(LampStabMode, c.stabMode);
    set(HeatingLamp_Prc, 90);
    set(HeatingLampTime_Sec, 20);
    // 90 differs from each level in the table, so the switch from heating level to set level is
    // visible. The write comes during the 20 s of heating and run(21) carries the model past them.
    runUntilState(7);
    EXPECT_EQ(reg(SetupForStab_Prc), 90) << "heating level right after ignition";

    ASSERT_EQ(write(OnLineSetPower_Prc, c.written), std::nullopt);
    run(21);
    // Out-of-range levels are pulled to the nearest limit of 75 to 100: 120 becomes 100, 50 and 0
    // become 75.
    EXPECT_EQ(reg(OnLineSetPower_Prc), c.level);
    EXPECT_EQ(reg(SetupForStab_Prc), c.level);
    // The stabilised quantity sits exactly at the level; the other follows the lamp's curve.
    const auto &held = c.stabMode == 0 ? LoadACPower_Prc : LampCurrent_Prc;
    const auto &other = c.stabMode == 0 ? LampCurrent_Prc : LoadACPower_Prc;
    EXPECT_EQ(reg(held), c.level);
    // At 100 % both quantities are at their nominal value, so they differ only below it.
    if (c.level < 100) {
        EXPECT_NE(reg(other), c.level);
    }
    EXPECT_GT(reg(DischargeFrequency_kHz), 0);
    EXPECT_EQ(reg(CathodesFrequency_kHz), 0);
}

INSTANTIATE_TEST_SUITE_P(Stabilisation, Level,
                         testing::Values(LevelCase{0, 80, 80}, LevelCase{1, 80, 80},
                                         LevelCase{0, 100, 100}, LevelCase{0, 120, 100},
                                         LevelCase{1, 50, 75}, LevelCase{0, 0, 75}),
                         [](const auto &info) {
                             return std::string(info.param.stabMode == 0 ? "Power" : "Current") +
                                    "Written" + std::to_string(info.param.written);
                         });

TEST_F(Ballast, MeasuresWhatAServiceEngineerWouldExpect)
{
    runUntilState(4);
    EXPECT_EQ(reg(ACVoltage_V), 230);
    EXPECT_EQ(reg(LampCurrent_mA), reg(HeatingCathodesCurrent_mA)) << "through the electrodes";
    EXPECT_GT(reg(CathodesFrequency_kHz), 0);

    runUntilState(7);
    // Past the heating time, which is 60 s unless changed, so that the lamp works at its set
    // level.
    run(70);
    const int watts = reg(LoadACPower_Wt);
    EXPECT_GT(watts, reg(NominalLampPower_Wt)) << "losses come on top of the lamp power";
    // With the 450 W a new model has, the window runs from just above 450 to about 495 W.
    EXPECT_LT(watts, reg(NominalLampPower_Wt) * 1.1);
    EXPECT_EQ(reg(LampCurrent_mA), reg(NominalLampCurrent_mA));
    const int before = static_cast<std::int16_t>(reg(Temperature_Deg));
    run(600);
    EXPECT_GT(static_cast<std::int16_t>(reg(Temperature_Deg)), before) << "warms up running";
}

TEST_F(Ballast, CalibrationTrimsTheReadings)
{
    login(AccessCodes::SuperService);
    // -10 goes over the line as 65526. It lowers the reading by 2 %: 230 * 0.98 = 225.4, shown as
    // 225.
    ASSERT_EQ(write(ACVoltageCalibrateCoefficient, static_cast<std::uint16_t>(-10)), std::nullopt);
    model.advance(0.05);
    EXPECT_EQ(reg(ACVoltage_V), 225); // 230 V less 2 %
}

TEST_F(Ballast, NoiseStaysSmall)
{
    ModelConfig noisy = config();
    noisy.jitter = true;
    BallastModel m(noisy);
    for (int i = 0; i < 200; ++i) {
        m.advance(0.05);
        EXPECT_NEAR(*m.get(ACVoltage_V.GetAddress()), 230, 4);
    }
}

// ---------------------------------------------------------------- protections and flags

TEST_F(Ballast, MainsOutOfRangeStopsTheLampUntilItIsBack)
{
    runUntilState(7);
    set(ACVoltage_V, 150);
    model.advance(0.05);
    EXPECT_EQ(state(), 0);
    // Bit 2 is raised along with either limit: bits 0 and 2 for low mains, bits 1 and 2 for high.
    EXPECT_EQ(reg(ErrorsFlags), 0b101) << "ACU_MIN and ACU";
    EXPECT_EQ(reg(LampCurrent_mA), 0);

    set(ACVoltage_V, 280);
    model.advance(0.05);
    EXPECT_EQ(reg(ErrorsFlags), 0b110) << "ACU_MAX and ACU";
    EXPECT_EQ(reg(MaxVoltagePoint_V), 280);

    // The voltage set by the console stays pinned at 280, and the lamp stays off, until it is
    // released to the model.
    ASSERT_TRUE(model.release(ACVoltage_V.GetAddress()));
    runUntilState(7);
    EXPECT_EQ(reg(ErrorsFlags), 0);
    EXPECT_EQ(reg(CaptureErrorsFlags), 0b111) << "captured flags stay";
    EXPECT_EQ(reg(StartLampCounter_Pcs), 2);
}

TEST_F(Ballast, OverheatStopsTheLampAndItRestartsWhenCool)
{
    runUntilState(7);
    set(Temperature_Deg, 95);
    model.advance(0.05);
    EXPECT_EQ(state(), 9);
    EXPECT_EQ(reg(ErrorsFlags), 1u << 10);
    EXPECT_EQ(reg(MaxTemperaturePoint_Deg), 95);

    set(Temperature_Deg, 85);
    run(1);
    // Trips at 95, still off at 85: the restart threshold lies lower, so the ballast does not
    // flutter around the limit.
    EXPECT_EQ(state(), 9) << "stays off until well below the limit";

    set(Temperature_Deg, static_cast<std::uint16_t>(-5)); // a cold ballast reads negative
    EXPECT_EQ(reg(Temperature_Deg), 0xFFFB);
    runUntilState(7);
    EXPECT_EQ(reg(ErrorsFlags), 0);
    EXPECT_EQ(reg(CaptureErrorsFlags), 1u << 10);
    // Taken as unsigned, -5 would be 65531 and beat the maximum of 95, so the comparison has to be
    // signed.
    EXPECT_EQ(reg(MaxTemperaturePoint_Deg), 95) << "negative readings are no maximum";
}

TEST_F(Ballast, ConsoleFlagsAreCurrentUntilClearedAndCapturedUntilCleared)
{
    model.forceFlag(7, true);
    // Takes effect without a step of time. Forcing a flag raises the current and the captured bit;
    // lifting it drops the current one alone.
    EXPECT_EQ(reg(ErrorsFlags), 1u << 7);
    model.forceFlag(7, false);
    EXPECT_EQ(reg(ErrorsFlags), 0);
    EXPECT_EQ(reg(CaptureErrorsFlags), 1u << 7);
    model.setCaptured(7, false);
    model.setCaptured(15, true);
    EXPECT_EQ(reg(CaptureErrorsFlags), 1u << 15);
}

// ---------------------------------------------------------------- lamps that fail

TEST_F(Ballast, LampThatDoesNotIgniteIsTriedThreeTimesThenStopsInCriticalErrorUntilSwitchedOff)
{
    model.setLamp({.ignites = false});
    // Each try is a round of states 4 and 5; the leakage checks are not repeated. After the third
    // round the ballast goes to 8.
    EXPECT_THAT(statesDuring(60),
                ElementsAreArray({0, 2, 3, 10, 11, 12, 13, 14, 4, 5, 4, 5, 4, 5, 8}));
    EXPECT_EQ(reg(StartLampCounter_Pcs), 3) << "each try is an ignition";
    EXPECT_EQ(reg(ErrorsFlags), 1u << 3) << "DISCH_IGN";
    EXPECT_EQ(reg(LampCurrent_mA), 0);
    EXPECT_EQ(reg(LoadACPower_Wt), 3) << "standby";
    EXPECT_EQ(reg(OnLineSwitchOnOff), 1) << "the operator's switch is left as it was";
    EXPECT_EQ(reg(LampResource_Minutes), 0) << "a dark lamp ages not";

    model.setLamp({});
    run(5);
    EXPECT_EQ(state(), 8) << "a new lamp changes nothing until the error is acknowledged";

    ASSERT_EQ(write(OnLineSwitchOnOff, 0), std::nullopt);
    model.advance(0.05);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(reg(ErrorsFlags), 0);
    EXPECT_EQ(reg(CaptureErrorsFlags), 1u << 3) << "captured until cleared";
    ASSERT_EQ(write(OnLineSwitchOnOff, 1), std::nullopt);
    runUntilState(7);
    EXPECT_EQ(reg(StartLampCounter_Pcs), 4);
}

struct WornCase
{
    const char *name;
    int wornPercent;
    bool currentStabilisation;
    double current; // relative to a new lamp at the same level
    double power;
    std::uint16_t flags;
};

class WornLamp : public Ballast, public testing::WithParamInterface<WornCase>
{
};

TEST_P(WornLamp, DrawsWhatItsRisingArcVoltageAllowsAndFlagsALostSetPoint)
{
    const WornCase &c = GetParam();
    set(LampStabMode, c.currentStabilisation);
    set(HeatingLampTime_Sec, 0);
    // With no heating time the lamp goes to its set level right after ignition, so the values
    // taken next are those of a new lamp at that level.
    runUntilState(7);
    run(1);
    const double newCurrent = reg(LampCurrent_mA);
    // The electronics draw 4 W on top of the lamp; left in, they would shift the power ratio.
    const double newPower = reg(LoadACPower_Wt) - 4; // without the electronics
    ASSERT_EQ(reg(ErrorsFlags), 0);

    model.setLamp({.wornPercent = c.wornPercent});
    model.advance(0.05);
    EXPECT_NEAR(reg(LampCurrent_mA) / newCurrent, c.current, 0.01);
    EXPECT_NEAR((reg(LoadACPower_Wt) - 4) / newPower, c.power, 0.01);
    // The percentage follows the measured current against a nominal 4000 mA: 3200 mA gives 80.
    EXPECT_EQ(reg(LampCurrent_Prc), std::lround(100 * reg(LampCurrent_mA) / 4000.0));
    EXPECT_EQ(reg(ErrorsFlags), c.flags);
    EXPECT_EQ(state(), 7) << "a worn lamp burns on";

    ASSERT_EQ(write(OnLineSwitchOnOff, 0), std::nullopt);
    runUntilState(1);
    EXPECT_EQ(reg(ErrorsFlags), 0) << "no set-point to miss while dark";
    EXPECT_EQ(reg(CaptureErrorsFlags), c.flags);
}

// At 50 % wear the voltage is 1.25, within the limit of 1.3, so the set level is held: power with
// 0.8 of the current, or current with 1.25 of the power. At 80 % the lamp needs 1.4 and gets 1.3,
// so what is drawn shrinks by 1.3 / 1.4 = 0.93. Holding power wanted 1 / 1.4 of the current and
// gets 0.66; holding current ends at 0.93 * 1.4 = 1.3 of the power. Bit 9 marks the miss.
INSTANTIATE_TEST_SUITE_P(
    Wear, WornLamp,
    testing::Values(
        // Arc voltage 1 + 0.5 * wear; the output gives at most 1.3 times a new lamp's.
        WornCase{"HalfWornHoldsPowerWithLessCurrent", 50, false, 1 / 1.25, 1, 0},
        WornCase{"HalfWornHoldsCurrentWithMorePower", 50, true, 1, 1.25, 0},
        WornCase{"WornOutFallsShortOfItsPower", 80, false, 1.3 / 1.4 / 1.4, 1.3 / 1.4, 1u << 9},
        WornCase{"WornOutFallsShortOfItsCurrent", 80, true, 1.3 / 1.4, 1.3, 1u << 9}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Ballast, LeakageFoundByItsCheckStopsTheStartAndIsMarked)
{
    set(VexoResource_Hours, 12);
    set(VexoResource_Minutes, 5);
    model.setLeakage(BallastModel::Leakage::InCable, true);
    // The check for leakage in the cable is state 12, and the start ends there without going
    // through 15.
    EXPECT_THAT(statesDuring(20), ElementsAreArray({0, 2, 3, 10, 11, 12, 1}));
    EXPECT_EQ(reg(OnLineSwitchOnOff), 0);
    EXPECT_EQ(reg(ErrorsFlags), 1u << 6);
    EXPECT_EQ(reg(LeakageInLampCablePoint_Hours), 12);
    // The mark copies the ballast's operating time at the find. The run lasts less than a minute,
    // so the minutes still read 5.
    EXPECT_EQ(reg(LeakageInLampCablePoint_Minutes), 5);
    EXPECT_EQ(reg(LeakageFromLampCablePoint_Hours), 0);
}

// ---------------------------------------------------------------- writes from the line

struct WriteCase
{
    const VexoDataClass *cell;
    std::uint16_t value;
    std::uint16_t login;
    std::optional<ModbusException> refusal; // nothing: taken
    std::uint16_t readBack;                 // checked when accepted
};

class WriteRules : public Ballast, public testing::WithParamInterface<WriteCase>
{
};

TEST_P(WriteRules, AcceptOrRefuseByServiceLevelAndValue)
{
    const WriteCase &c = GetParam();
    if (c.login != 0)
        login(c.login);
    const int number = c.cell->GetAddress();
    const std::uint16_t before = *model.get(number);

    EXPECT_EQ(model.write(number, c.value), c.refusal);
    EXPECT_EQ(*model.get(number), !c.refusal ? c.readBack : before);
}

constexpr auto Normal = std::uint16_t{0};
constexpr auto Service = AccessCodes::Service;
constexpr auto Super = AccessCodes::SuperService;
constexpr std::optional<ModbusException> Ok;
// A register above the present login level is refused as an illegal function, even when the value
// is sound; a bad value is named as such once the level is right.
constexpr auto Locked = ModbusException::IllegalFunction;
constexpr auto BadValue = ModbusException::IllegalDataValue;

// Three ways of dealing with a value show up: switches turn 5 and 7 into 1, levels are pulled into
// 75 to 100 (101, 10), and other settings refuse what is out of range (auto-off 29 and 513, with
// 30 and 512 taken). A save reads back its own code because it takes time; the lamp reset is done
// at once and reads 0.
INSTANTIATE_TEST_SUITE_P(
    Registers, WriteRules,
    testing::Values(
        // Operator controls work in every level.
        WriteCase{&OnLineSwitchOnOff, 5, Normal, Ok, 1},
        WriteCase{&OnLineSetPower_Prc, 101, Normal, Ok, 100},
        WriteCase{&AfterPowerUpSetPower_Prc, 10, Normal, Ok, 75},
        WriteCase{&AfterPowerUpSwitchOnOff, 0, Normal, Ok, 0},
        WriteCase{&DeviceModbusAutoOffTimeIfDisconnected_Sec, 30, Normal, Ok, 30},
        WriteCase{&DeviceModbusAutoOffTimeIfDisconnected_Sec, 512, Normal, Ok, 512},
        WriteCase{&DeviceModbusAutoOffTimeIfDisconnected_Sec, 29, Normal, BadValue, 0},
        WriteCase{&DeviceModbusAutoOffTimeIfDisconnected_Sec, 513, Normal, BadValue, 0},
        // Lamp and line settings need service mode and take only sound values.
        WriteCase{&NominalLampPower_Wt, 500, Normal, Locked, 0},
        WriteCase{&NominalLampPower_Wt, 500, Service, Ok, 500},
        WriteCase{&NominalLampPower_Wt, 1001, Service, BadValue, 0},
        WriteCase{&HeatingCathodesTime_Sec, 16, Service, BadValue, 0},
        WriteCase{&LampStartMode, 8, Service, BadValue, 0},
        WriteCase{&LeakageInLampCableProtection_OnOff, 0, Normal, Locked, 0},
        WriteCase{&LeakageInLampCableProtection_OnOff, 7, Service, Ok, 1},
        WriteCase{&DeviceModbusAddress, 12, Normal, Locked, 0},
        WriteCase{&DeviceModbusAddress, 0, Service, BadValue, 0},
        WriteCase{&DeviceModbusAddress, 247, Service, Ok, 247},
        WriteCase{&DeviceModbusAddress, 248, Service, BadValue, 0},
        WriteCase{&DeviceModbusBaudRate, 10, Service, Ok, 10},
        WriteCase{&DeviceModbusBaudRate, 11, Service, BadValue, 0},
        WriteCase{&DeviceModbusParity, 3, Service, BadValue, 0},
        WriteCase{&DeviceModbusStopBits, 2, Service, BadValue, 0},
        // Calibration and the marks reset need super-service.
        WriteCase{&LampCurrentCalibrateCoefficient, 5, Service, Locked, 0},
        WriteCase{&LampCurrentCalibrateCoefficient, static_cast<std::uint16_t>(-20), Super, Ok,
                  static_cast<std::uint16_t>(-20)},
        WriteCase{&LampCurrentCalibrateCoefficient, 21, Super, BadValue, 0},
        WriteCase{&CommandResetMaxPoints, AccessCodes::ResetMaxPoints, Service, Locked, 0},
        WriteCase{&CommandResetMaxPoints, 1, Super, BadValue, 0},
        // Commands read back 0 once done; wrong codes are refused.
        WriteCase{&CommandResetLampResource, AccessCodes::ResetLampResource, Normal, Locked, 0},
        WriteCase{&CommandResetLampResource, AccessCodes::ResetLampResource, Service, Ok, 0},
        WriteCase{&CommandResetLampResource, AccessCodes::Save, Service, BadValue, 0},
        WriteCase{&CommandSaveSetting, AccessCodes::Save, Normal, Locked, 0},
        WriteCase{&CommandSaveSetting, 1, Service, BadValue, 0},
        WriteCase{&CommandSaveSetting, AccessCodes::Save, Service, Ok, AccessCodes::Save}),
    [](const auto &info) {
        const WriteCase &c = info.param;
        std::string name = "Register" + std::to_string(c.cell->GetAddress()) + "Value" +
                           std::to_string(c.value) +
                           (c.login == Super     ? "Super"
                            : c.login == Service ? "Service"
                                                 : "Normal");
        // The index keeps names apart where register, value and level coincide. A value of -20
        // appears as 65516.
        return name + "_" + std::to_string(info.index);
    });

TEST_F(Ballast, RegistersWithoutMeaningReadZeroAndRefuseWrites)
{
    for (const int number : {40003, 40013, 40018, 40026, 40038, 40046}) {
        EXPECT_EQ(*model.get(number), 0) << number;
        EXPECT_EQ(model.write(number, 1), ModbusException::IllegalDataAddress) << number;
    }
    EXPECT_EQ(model.write(40047, 1), ModbusException::IllegalDataAddress);
    EXPECT_EQ(model.write(30001, 1), ModbusException::IllegalDataAddress);
    std::vector<std::uint16_t> out;
    EXPECT_EQ(model.read(30100, 1, out), std::nullopt);
    // 30100 and 40046 are the last registers of their blocks: one register from there is read, two
    // would run over the end.
    EXPECT_EQ(model.read(30100, 2, out), ModbusException::IllegalDataAddress);
    EXPECT_EQ(model.read(40046, 1, out), std::nullopt);
    EXPECT_EQ(model.read(40046, 2, out), ModbusException::IllegalDataAddress);
}

TEST_F(Ballast, LoginReadsBackOnlyAnAcceptedCode)
{
    // The rows run on one model, each replacing the login before it: 0x1234 after the
    // super-service code ends that login, and so does 0 after the service code.
    struct
    {
        std::uint16_t written, readBack;
    } const cases[] = {{Service, Service}, {Super, Super}, {0x1234, 0},
                       {Service, Service}, {0, 0},         {1, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(write(InputServiceLogin, c.written), std::nullopt);
        EXPECT_EQ(reg(InputServiceLogin), c.readBack) << c.written;
    }
}

// ---------------------------------------------------------------- save

TEST_F(Ballast, SaveReportsUnsavedSavingAndSaved)
{
    login(Service);
    EXPECT_EQ(reg(CommandSaveSetting), 0);
    ASSERT_EQ(write(NominalLampPower_Wt, reg(NominalLampPower_Wt)), std::nullopt);
    EXPECT_EQ(reg(CommandSaveSetting), 0) << "the same value changes nothing";
    ASSERT_EQ(write(NominalLampPower_Wt, 300), std::nullopt);
    // The save register doubles as a status: 0 for nothing to save, 1 for unsaved changes, the
    // save code while saving, 0xFFFF after a failed save.
    EXPECT_EQ(reg(CommandSaveSetting), 1);
    ASSERT_EQ(write(OnLineSetPower_Prc, 80), std::nullopt);
    ASSERT_EQ(write(CommandSaveSetting, AccessCodes::Save), std::nullopt);
    EXPECT_EQ(reg(CommandSaveSetting), AccessCodes::Save);
    run(0.5);
    EXPECT_EQ(reg(CommandSaveSetting), AccessCodes::Save);
    // After 0.5 s the save is still running; after 1.1 s it is done.
    run(0.6);
    EXPECT_EQ(reg(CommandSaveSetting), 0);

    model.powerCycle();
    EXPECT_EQ(reg(NominalLampPower_Wt), 300) << "saved";
    EXPECT_EQ(reg(InputServiceLogin), 0) << "the login does not survive";
}

TEST_F(Ballast, ChangeDuringSavingLeavesTheSettingsUnsaved)
{
    login(Service);
    ASSERT_EQ(write(CommandSaveSetting, AccessCodes::Save), std::nullopt);
    // The values to store are fixed when the save begins. This change comes too late for it, so
    // the register goes to 1 and not 0 when the save ends.
    ASSERT_EQ(write(HeatingLampTime_Sec, 30), std::nullopt);
    run(1.1);
    EXPECT_EQ(reg(CommandSaveSetting), 1);
    model.powerCycle();
    EXPECT_EQ(reg(HeatingLampTime_Sec), 60) << "changed after the save began: not stored";
}

TEST_F(Ballast, FailedSaveReportsAnErrorAndStoresNothing)
{
    login(Service);
    ASSERT_EQ(write(NominalLampPower_Wt, 300), std::nullopt);
    // Spoils the next save and no later one; the line settings test saves again after it with
    // success.
    model.failNextSave();
    ASSERT_EQ(write(CommandSaveSetting, AccessCodes::Save), std::nullopt);
    run(1.1);
    EXPECT_EQ(reg(CommandSaveSetting), 0xFFFF);

    model.powerCycle();
    EXPECT_EQ(reg(NominalLampPower_Wt), 450);
    EXPECT_EQ(reg(CommandSaveSetting), 0);
}

TEST_F(Ballast, LineSettingsApplyOnlyAfterASuccessfulSave)
{
    login(Service);
    ASSERT_EQ(write(DeviceModbusAddress, 12), std::nullopt);
    ASSERT_EQ(write(DeviceModbusBaudRate, 10), std::nullopt);
    ASSERT_EQ(write(DeviceModbusParity, 1), std::nullopt);
    ASSERT_EQ(write(DeviceModbusStopBits, 1), std::nullopt);
    run(1);
    EXPECT_EQ(model.line().address, 100);
    // Written but unsaved, the new values leave the line as it was, so the save command can still
    // arrive at the old address and rate.
    EXPECT_FALSE(model.takeLineChange());

    model.failNextSave();
    ASSERT_EQ(write(CommandSaveSetting, AccessCodes::Save), std::nullopt);
    run(1.1);
    EXPECT_FALSE(model.takeLineChange());
    EXPECT_EQ(model.line().address, 100);

    // The values are still in the working copy after the failed save, so the command alone is
    // enough.
    ASSERT_EQ(write(CommandSaveSetting, AccessCodes::Save), std::nullopt);
    run(1.1);
    EXPECT_TRUE(model.takeLineChange());
    EXPECT_FALSE(model.takeLineChange()) << "reported once";
    EXPECT_EQ(model.line().address, 12);
    EXPECT_EQ(model.line().baud, 115200);
    EXPECT_EQ(model.line().parity, SerialParity::Even);
    EXPECT_EQ(model.line().stopBits, SerialStopBits::Two);
}

TEST_F(Ballast, UnsavedSettingsAreLostAtPowerUp)
{
    login(Service);
    ASSERT_EQ(write(LampStartMode, 7), std::nullopt);
    model.powerCycle();
    EXPECT_EQ(reg(LampStartMode), 0);
    EXPECT_EQ(reg(CommandSaveSetting), 0);
}

// ---------------------------------------------------------------- counters, marks, commands

TEST_F(Ballast, OperatingTimesCountWholeMinutesWithCarry)
{
    set(VexoResource_Hours, 7);
    set(VexoResource_Minutes, 59);
    // Reaching state 7 takes about 20 s, so 125 s later the ballast has run two whole minutes and
    // 7:59 becomes 8:01. The lamp counts from here: 0:58 and two minutes give 1:00, the five spare
    // seconds being too few for a third.
    runUntilState(7);
    set(LampResource_Minutes, 58);
    run(125);
    EXPECT_EQ(reg(VexoResource_Hours), 8);
    EXPECT_EQ(reg(VexoResource_Minutes), 1);
    EXPECT_EQ(reg(LampResource_Hours), 1);
    EXPECT_EQ(reg(LampResource_Minutes), 0);
}

TEST_F(Ballast, ResetCommandsClearTheirCountersOnly)
{
    set(LampResource_Hours, 1500);
    set(VexoResource_Hours, 2000);
    set(MaxVoltagePoint_V, 290);
    set(MaxTemperaturePoint_Deg, 70);
    set(LeakageFromLampCablePoint_Hours, 3);

    login(Service);
    ASSERT_EQ(write(CommandResetLampResource, AccessCodes::ResetLampResource), std::nullopt);
    EXPECT_EQ(reg(LampResource_Hours), 0);
    EXPECT_EQ(reg(VexoResource_Hours), 2000);

    login(Super);
    ASSERT_EQ(write(CommandResetMaxPoints, AccessCodes::ResetMaxPoints), std::nullopt);
    // The step lets the model measure again, so the maxima restart from the present 230 V and 25
    // degrees and not from 0.
    model.advance(0.05);
    EXPECT_EQ(reg(CommandResetMaxPoints), 0);
    EXPECT_EQ(reg(MaxVoltagePoint_V), 230) << "the present voltage is the new maximum";
    EXPECT_EQ(reg(MaxTemperaturePoint_Deg), 25);
    EXPECT_EQ(reg(LeakageFromLampCablePoint_Hours), 3) << "leakage marks are no maxima";
}

TEST_F(Ballast, AutoOffSwitchesOffAfterSilenceAndFlagsTheBreak)
{
    ASSERT_EQ(write(DeviceModbusAutoOffTimeIfDisconnected_Sec, 30), std::nullopt);
    runUntilState(7);
    // The silence is counted from here. 29 s stays under the 30 s allowed; after the second
    // request 29 + 2 s goes over it.
    model.noteValidRequest();
    run(29);
    EXPECT_EQ(reg(OnLineSwitchOnOff), 1);
    model.noteValidRequest();
    run(29);
    EXPECT_EQ(reg(OnLineSwitchOnOff), 1) << "each valid request restarts the time";
    run(2);
    EXPECT_EQ(reg(OnLineSwitchOnOff), 0);
    EXPECT_EQ(reg(ErrorsFlags), 1u << 14);
    runUntilState(1);

    model.noteValidRequest();
    model.advance(0.05);
    // The next valid request ends the break, so the current flag drops while the captured one
    // stays.
    EXPECT_EQ(reg(ErrorsFlags), 0);
    EXPECT_EQ(reg(CaptureErrorsFlags), 1u << 14);
}

TEST_F(Ballast, ConsoleSetPinsMeasurementsAndMovesCounters)
{
    set(LampCurrent_mA, 1500);
    run(20);
    EXPECT_EQ(reg(LampCurrent_mA), 1500);
    EXPECT_TRUE(model.release(LampCurrent_mA.GetAddress()));
    // release() says whether there was a pin to lift: the second call finds none.
    EXPECT_FALSE(model.release(LampCurrent_mA.GetAddress()));
    EXPECT_FALSE(model.release(StartLampCounter_Pcs.GetAddress())) << "never pinned";
    model.advance(0.05);
    EXPECT_NE(reg(LampCurrent_mA), 1500);

    set(SystemState, 16); // a code outside the table, for the window's tests
    run(1);
    EXPECT_EQ(state(), 16);
    model.releaseAll();
    model.advance(0.05);
    EXPECT_LT(state(), 16);
    EXPECT_FALSE(model.set(40047, 1));
}

// ---------------------------------------------------------------- identity texts

TEST(SimIdentityText, StoresTwoCharactersPerRegisterLowByteFirst)
{
    // Filled with ones first, so that the 0 in the third register shows the rest being cleared.
    std::vector<std::uint16_t> regs(16, 0xFFFF);
    EXPECT_EQ(encodeIdentityText("ABC", regs), std::nullopt);
    // A is 0x41 in the low byte, B is 0x42 in the high byte; an odd last character leaves the high
    // byte 0.
    EXPECT_EQ(regs[0], 0x4241);
    EXPECT_EQ(regs[1], 0x0043);
    EXPECT_EQ(regs[2], 0);

    const std::vector<int> asRead(regs.begin(), regs.end());
    EXPECT_EQ(DecodeIdentityText(asRead, 32), "ABC") << "read back as the service tool reads it";
}

TEST(SimIdentityText, FitsItsRegistersExactlyAndRefusesWhatCannotBeStored)
{
    // 40 characters fill 20 registers with no room for an end mark.
    const std::string full(40, 'v');
    std::vector<std::uint16_t> regs(20);
    EXPECT_EQ(encodeIdentityText(full, regs), std::nullopt);
    EXPECT_EQ(DecodeIdentityText(std::vector<int>(regs.begin(), regs.end()), 40), full);

    // UTF-8 comes in and one byte per character is stored: 9 characters here, though the source
    // text takes 11 bytes.
    EXPECT_EQ(encodeIdentityText("Ölpumpe µ", regs), std::nullopt) << "ISO 8859-1";
    EXPECT_EQ(DecodeIdentityText(std::vector<int>(regs.begin(), regs.end()), 40), "Ölpumpe µ");

    const std::vector<std::uint16_t> before = regs;
    // Refused in turn: one character too many, letters outside ISO 8859-1, a lead byte with
    // nothing after it, and a zero byte inside the text, which needs the explicit length 3 to get
    // past the literal's end.
    EXPECT_NE(encodeIdentityText(full + "x", regs), std::nullopt);
    EXPECT_NE(encodeIdentityText("Лампа", regs), std::nullopt);
    EXPECT_NE(encodeIdentityText("\xC3", regs), std::nullopt) << "broken UTF-8";
    EXPECT_NE(encodeIdentityText(std::string("a\0b", 3), regs), std::nullopt);
    EXPECT_EQ(regs, before) << "a refused text leaves the registers alone";
}

} // namespace
} // namespace Project2::Sim

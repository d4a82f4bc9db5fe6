// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/RegisterMap.h"
#include "model/AccessCodes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace Project2;

TEST(RegisterMap, FiftyEightCellsWithTheirNumbers)
{
    EXPECT_EQ(RegisterMap::AllCells.size(), 58u);
    // A set drops repeated names, so its size equals the number of cells only if no two share a
    // name.
    std::set<std::string> names;
    int input = 0;
    int holding = 0;
    for (const auto &entry : RegisterMap::AllCells) {
        names.insert(entry.name);
        const auto n = entry.cell->GetAddress();
        // Each predicate returns a bool, which adds 1 or 0. The 29 input and 29 holding cells
        // together make up the 58 of the table.
        input += RegisterMap::IsInputRegister(n);
        holding += RegisterMap::IsHoldingRegister(n);
    }
    EXPECT_EQ(names.size(), 58u);
    EXPECT_EQ(input, 29);
    EXPECT_EQ(holding, 29);
}

TEST(RegisterMap, NumbersAndBlockIndices)
{
    struct Row
    {
        // A reference, so the row looks at the map's own cell and not at a copy.
        const VexoDataClass &cell;
        std::uint16_t number;
    };
    const Row rows[] = {
        {ACVoltage_V, 30001},
        {SystemState, 30007},
        {LampCurrent_mA, 30014},
        {MaxTemperaturePoint_Deg, 30020},
        {UartErrors_Pcs, 30031},
        {SetupForStab_Prc, 30041},
        {OnLineSwitchOnOff, 40001},
        {InputServiceLogin, 40014},
        {CommandSaveSetting, 40015},
        {DeviceModbusAddress, 40020},
        {LampStartMode, 40032},
        {NominalLampCurrent_mA, 40037},
        {HeatingCathodesCurrent_mA, 40040},
        {LeakageInLampCableProtection_OnOff, 40045},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.cell.GetAddress(), row.number);

    // Every cell lies inside the block that the device link reads.
    for (const auto &entry : RegisterMap::AllCells) {
        const auto n = entry.cell->GetAddress();
        // A cell's place in its block is its number less the first number of its kind, 30001 or
        // 40001, and has to be smaller than the block's count. The highest cells set the limits:
        // 30041 gives index 40, so the input block needs at least 41 registers, and 40045 gives
        // 44, so the holding block needs at least 45.
        if (RegisterMap::IsInputRegister(n))
            EXPECT_LT(n - 30001, RegisterMap::InputBlock.count) << entry.name;
        else
            EXPECT_LT(n - 40001, RegisterMap::HoldingBlock.count) << entry.name;
    }
    EXPECT_EQ(LeakageInLampCableProtection_OnOff.GetAddress() - 40001, 44);
}

TEST(RegisterMap, SharedRegistersHaveTwoCells)
{
    // Two cells may stand for one register, here 40017 and, in the next check, 40035. A number
    // alone therefore does not identify a cell, and code that looks one up has to go by the cell
    // itself or by its name. It also means that the 29 holding cells cover only 27 registers.
    EXPECT_EQ(CommandResetMaxPoints.GetAddress(), CommandResetSetting.GetAddress());
    EXPECT_EQ(DeviceModbusAutoOffTimeIfDisconnected_Sec.GetAddress(),
              DeviceModbusAutoOffSwitchOnOffIfDisconnected.GetAddress());
}

// The whole map written out once more by hand: every cell's name and register in table order,
// and the order of both lists of the exchange pass.
TEST(RegisterMap, TheTableAndBothListsInFull)
{
    struct Row
    {
        const char *name;
        std::uint16_t number;
    };
    // Order matters here: the loop below compares row i with entry i of the table, so a new cell
    // has to be entered at the same place in both.
    const Row rows[] = {
        {"ACVoltage_V", 30001},
        {"LoadACPower_Wt", 30002},
        {"LoadACPower_Prc", 30003},
        {"Temperature_Deg", 30004},
        {"ErrorsFlags", 30005},
        {"CaptureErrorsFlags", 30006},
        {"SystemState", 30007},
        {"VexoResource_Hours", 30008},
        {"VexoResource_Minutes", 30009},
        {"LampResource_Hours", 30010},
        {"LampResource_Minutes", 30011},
        {"StartLampCounter_Pcs", 30012},
        {"TimeBeforStart_Sec", 30013},
        {"LampCurrent_mA", 30014},
        {"LampCurrent_Prc", 30015},
        {"MaxTemperaturePoint_Deg", 30020},
        {"MaxTemperaturePoint_Hours", 30021},
        {"MaxTemperaturePoint_Minutes", 30022},
        {"MaxVoltagePoint_V", 30023},
        {"MaxVoltagePoint_Hours", 30024},
        {"MaxVoltagePoint_Minutes", 30025},
        {"DischargeFrequency_kHz", 30026},
        {"CathodesFrequency_kHz", 30027},
        {"UartErrors_Pcs", 30031},
        {"LeakageFromLampCablePoint_Hours", 30033},
        {"LeakageFromLampCablePoint_Minutes", 30034},
        {"LeakageInLampCablePoint_Hours", 30035},
        {"LeakageInLampCablePoint_Minutes", 30036},
        {"SetupForStab_Prc", 30041},
        {"OnLineSwitchOnOff", 40001},
        {"OnLineSetPower_Prc", 40002},
        {"InputServiceLogin", 40014},
        {"CommandSaveSetting", 40015},
        {"CommandResetLampResource", 40016},
        {"CommandResetSetting", 40017},
        {"CommandResetMaxPoints", 40017},
        {"DeviceModbusAddress", 40020},
        {"DeviceModbusBaudRate", 40021},
        {"DeviceModbusParity", 40022},
        {"DeviceModbusStopBits", 40023},
        {"NominalLampPower_Wt", 40024},
        {"AfterPowerUpTimeBeforStart_Sec", 40025},
        {"HeatingLamp_Prc", 40027},
        {"HeatingLampTime_Sec", 40028},
        {"ACVoltageCalibrateCoefficient", 40029},
        {"ACLoadPowerCalibrateCoefficient", 40030},
        {"HeatingCathodesTime_Sec", 40031},
        {"LampStartMode", 40032},
        {"AfterPowerUpSwitchOnOff", 40033},
        {"AfterPowerUpSetPower_Prc", 40034},
        {"DeviceModbusAutoOffTimeIfDisconnected_Sec", 40035},
        {"DeviceModbusAutoOffSwitchOnOffIfDisconnected", 40035},
        {"LampStabMode", 40036},
        {"NominalLampCurrent_mA", 40037},
        {"HeatingCathodesCurrent_mA", 40040},
        {"LampCurrentCalibrateCoefficient", 40043},
        {"LeakageFromLampCableProtection_OnOff", 40044},
        {"LeakageInLampCableProtection_OnOff", 40045},
    };
    // The loop takes one index for both tables, so unequal lengths must end the test before it
    // reads past the end of the shorter one.
    ASSERT_EQ(std::size(rows), RegisterMap::AllCells.size());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto &named = RegisterMap::AllCells[i];
        // EXPECT_STREQ compares the characters, where EXPECT_EQ on two C strings would compare
        // their addresses.
        EXPECT_STREQ(named.name, rows[i].name) << i;
        // The number is held twice, in the table entry and in the cell it points to. Both are
        // checked against the handwritten row, so neither can drift from the other.
        EXPECT_EQ(named.number, rows[i].number) << named.name;
        EXPECT_EQ(named.cell->GetAddress(), rows[i].number) << named.name;
    }

    // Turns a list of cell pointers into names by finding each pointer in the table. Going by
    // pointer keeps apart the cells that share a register: CommandResetSetting and
    // CommandResetMaxPoints both have 40017, yet each gets its own name. A cell that is not in the
    // table adds no name, so it shows up as a difference in the comparison.
    const auto namesOf = [](const auto &list) {
        std::vector<std::string> names;
        for (const VexoDataClass *cell : list)
            for (const auto &named : RegisterMap::AllCells)
                if (named.cell == cell)
                    names.emplace_back(named.name);
        return names;
    };
    // The order is part of what is checked, and it is not register order: it starts with 40014,
    // 40001, 40002, 40032. There are 26 of the 29 holding cells here. CommandSaveSetting,
    // CommandResetSetting and DeviceModbusAutoOffSwitchOnOffIfDisconnected are not in the list, so
    // 40017 and 40035 each appear through one cell only.
    const std::vector<std::string> sent = {"InputServiceLogin",
                                           "OnLineSwitchOnOff",
                                           "OnLineSetPower_Prc",
                                           "LampStartMode",
                                           "LampStabMode",
                                           "AfterPowerUpSetPower_Prc",
                                           "AfterPowerUpSwitchOnOff",
                                           "AfterPowerUpTimeBeforStart_Sec",
                                           "NominalLampPower_Wt",
                                           "NominalLampCurrent_mA",
                                           "HeatingCathodesCurrent_mA",
                                           "HeatingCathodesTime_Sec",
                                           "HeatingLamp_Prc",
                                           "HeatingLampTime_Sec",
                                           "LeakageFromLampCableProtection_OnOff",
                                           "LeakageInLampCableProtection_OnOff",
                                           "DeviceModbusAddress",
                                           "DeviceModbusBaudRate",
                                           "DeviceModbusParity",
                                           "DeviceModbusStopBits",
                                           "DeviceModbusAutoOffTimeIfDisconnected_Sec",
                                           "CommandResetLampResource",
                                           "CommandResetMaxPoints",
                                           "ACVoltageCalibrateCoefficient",
                                           "ACLoadPowerCalibrateCoefficient",
                                           "LampCurrentCalibrateCoefficient"};
    EXPECT_EQ(namesOf(RegisterMap::WriteList), sent);

    // Received: every cell but the unused second name of 40035, in register order, so the
    // stabilisation level (30041) comes after the four leakage marks (30033-30036).
    std::vector<std::string> received;
    // Built from the rows above, so a cell added there is expected here too without further
    // change. Leaving out one name gives 57 of the 58, and both cells of 40017 stay in. The name
    // is made a std::string so that its text is compared and not its address.
    for (const Row &row : rows)
        if (std::string(row.name) != "DeviceModbusAutoOffSwitchOnOffIfDisconnected")
            received.emplace_back(row.name);
    EXPECT_EQ(namesOf(RegisterMap::ReceiveList), received);
    // Counted from 0, the fifteen cells 30001 to 30015 take places 0 to 14, the eight from 30020
    // to 30027 take 15 to 22, and UartErrors_Pcs takes 23. The leakage marks follow at 24 to 27,
    // which puts 30041 at 28.
    EXPECT_EQ(received[24], "LeakageFromLampCablePoint_Hours");
    EXPECT_EQ(received[28], "SetupForStab_Prc");
}

TEST(AccessCodes, AreUsableCodes)
{
    // The build refuses codes that collide (static_assert); here only their meaning.
    EXPECT_NE(AccessCodes::Service, AccessCodes::SuperService);
    // 0xFFFF is the largest value a 16-bit register can hold, and the save code has to be a
    // different one.
    EXPECT_NE(AccessCodes::Save, 0xFFFF);
}

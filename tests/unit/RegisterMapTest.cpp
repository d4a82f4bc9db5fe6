#include "model/AccessCodes.h"
#include "model/RegisterMap.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Project2;

TEST(RegisterMap, FiftyEightCellsWithTheirNumbers)
{
    EXPECT_EQ(RegisterMap::AllCells.size(), 58u);
    std::set<std::string> names;
    int input = 0;
    int holding = 0;
    for (const auto &entry : RegisterMap::AllCells) {
        names.insert(entry.name);
        const auto n = entry.cell->GetAddress();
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
        const VexoDataClass &cell;
        std::uint16_t number;
    };
    const Row rows[] = {
        {ACVoltage_V, 30001},           {SystemState, 30007},
        {LampCurrent_mA, 30014},        {MaxTemperaturePoint_Deg, 30020},
        {UartErrors_Pcs, 30031},        {SetupForStab_Prc, 30041},
        {OnLineSwitchOnOff, 40001},     {InputServiceLogin, 40014},
        {CommandSaveSetting, 40015},    {DeviceModbusAddress, 40020},
        {LampStartMode, 40032},         {NominalLampCurrent_mA, 40037},
        {HeatingCathodesCurrent_mA, 40040}, {LeakageInLampCableProtection_OnOff, 40045},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.cell.GetAddress(), row.number);

    // Every cell lies inside the block that the device link reads.
    for (const auto &entry : RegisterMap::AllCells) {
        const auto n = entry.cell->GetAddress();
        if (RegisterMap::IsInputRegister(n))
            EXPECT_LT(n - 30001, RegisterMap::InputBlock.count) << entry.name;
        else
            EXPECT_LT(n - 40001, RegisterMap::HoldingBlock.count) << entry.name;
    }
    EXPECT_EQ(LeakageInLampCableProtection_OnOff.GetAddress() - 40001, 44);
}

TEST(RegisterMap, SharedRegistersHaveTwoCells)
{
    EXPECT_EQ(CommandResetMaxPoints.GetAddress(), CommandResetSetting.GetAddress());
    EXPECT_EQ(DeviceModbusAutoOffTimeIfDisconnected_Sec.GetAddress(),
              DeviceModbusAutoOffSwitchOnOffIfDisconnected.GetAddress());
}

TEST(RegisterMap, WriteAndReceiveLists)
{
    EXPECT_EQ(RegisterMap::WriteList.front(), &InputServiceLogin);
    EXPECT_EQ(RegisterMap::WriteList[2], &OnLineSetPower_Prc);
    EXPECT_EQ(RegisterMap::WriteList[22], &CommandResetMaxPoints);
    EXPECT_EQ(RegisterMap::WriteList.back(), &LampCurrentCalibrateCoefficient);
    for (const auto *cell : RegisterMap::WriteList) {
        EXPECT_TRUE(RegisterMap::IsHoldingRegister(cell->GetAddress()));
        EXPECT_NE(cell, &CommandSaveSetting);
        EXPECT_NE(cell, &CommandResetSetting);
        EXPECT_NE(cell, &DeviceModbusAutoOffSwitchOnOffIfDisconnected);
    }

    std::set<const VexoDataClass *> received(RegisterMap::ReceiveList.begin(),
                                             RegisterMap::ReceiveList.end());
    EXPECT_EQ(received.size(), 57u);
    EXPECT_EQ(received.count(&DeviceModbusAutoOffSwitchOnOffIfDisconnected), 0u);
    EXPECT_EQ(RegisterMap::ReceiveList[0], &ACVoltage_V);
    EXPECT_EQ(RegisterMap::ReceiveList[29], &OnLineSwitchOnOff);
    EXPECT_EQ(RegisterMap::ReceiveList[56], &LampCurrentCalibrateCoefficient);
    // Both cells of 40017 receive its value.
    EXPECT_EQ(received.count(&CommandResetSetting), 1u);
    EXPECT_EQ(received.count(&CommandResetMaxPoints), 1u);
}

TEST(AccessCodes, AreUsableCodes)
{
    // The build refuses codes that collide (static_assert); here only their meaning.
    EXPECT_NE(AccessCodes::Service, AccessCodes::SuperService);
    EXPECT_NE(AccessCodes::Save, 0xFFFF);
}

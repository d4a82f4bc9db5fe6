// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-sim as a plant of twelve ballasts on one line, read by the real Modbus client over a real
// pty and through both kinds of gateway: each ballast its own values, writes only where they
// were sent, a silenced ballast timing out while the others answer, the line's gaps kept.
#include "link/ModbusClient.h"
#include "model/RegisterMap.h"
#include "tests/integration/reliabilityWriteLog.h"
#include "tests/support/SimProcess.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

int input(const VexoDataClass &cell)
{
    return cell.GetAddress() - RegisterMap::FirstInputRegister;
}

int holding(const VexoDataClass &cell)
{
    return cell.GetAddress() - RegisterMap::FirstHoldingRegister;
}

// The plant's operating times as its manual page gives them.
int lampHours(int address)
{
    return address * 2711 % 12000;
}
int ballastHours(int address)
{
    return lampHours(address) + 6000 + address * 1913 % 20000;
}

class Plant : public testing::TestWithParam<SimLine>
{
protected:
    explicit Plant(std::vector<std::string> args = {"--plant"})
        : sim(GetParam(), std::move(args))
    {}

    void SetUp() override
    {
        client.SerialPort = sim.path();
        client.ConnectionTimeout = 300;
        client.NumberOfRetries = 0;
        client.Connect();
    }

    int readInput(int address, const VexoDataClass &cell)
    {
        client.UnitIdentifier = address;
        return client.ReadInputRegisters(input(cell), 1).at(0);
    }
    bool answers(int address)
    {
        try {
            readInput(address, SystemState);
            return true;
        } catch (const ModbusError &e) {
            EXPECT_EQ(e.kind(), ModbusError::Kind::Timeout) << address << ": " << e.what();
            return false;
        }
    }
    void write(int address, const VexoDataClass &cell, int value)
    {
        client.UnitIdentifier = address;
        client.WriteSingleRegister(holding(cell), value);
    }
    std::vector<std::pair<int, int>> writesTo(int address)
    {
        return parseWriteLog(sim.command("@" + std::to_string(address) + " writes"));
    }

    SimProcess sim;
    ModbusClient client; // after sim: closed before the simulator goes
};

TEST_P(Plant, EachBallastAnswersForItselfAndASilencedOneTimesOut)
{
    EXPECT_EQ(sim.command("ballasts"), "ok 1 2 3 4 5 6 7 8 9 10 11 12");
    for (int a = 1; a <= 12; ++a) {
        EXPECT_EQ(readInput(a, LampResource_Hours), lampHours(a)) << a;
        EXPECT_EQ(readInput(a, VexoResource_Hours), ballastHours(a)) << a;
    }
    EXPECT_FALSE(answers(13)) << "no ballast there";

    ASSERT_EQ(sim.command("@all writelog on"), "ok");
    write(3, OnLineSetPower_Prc, 60);
    write(5, OnLineSetPower_Prc, 70);
    const int level = OnLineSetPower_Prc.GetAddress();
    for (int a = 1; a <= 12; ++a) {
        const auto expected = a == 3   ? std::vector<std::pair<int, int>>{{level, 60}}
                              : a == 5 ? std::vector<std::pair<int, int>>{{level, 70}}
                                       : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(writesTo(a), expected) << a;
    }

    ASSERT_EQ(sim.command("@7 silent on"), "ok");
    EXPECT_FALSE(answers(7));
    EXPECT_TRUE(answers(6));
    EXPECT_TRUE(answers(8));
    EXPECT_FALSE(answers(7)) << "stays silent";
    ASSERT_EQ(sim.command("@7 silent off"), "ok");
    EXPECT_TRUE(answers(7));

    const std::string stats = sim.command("@7 stats");
    EXPECT_THAT(stats, HasSubstr(" gap-violations=0 ")) << "one line, its t3.5 kept";
    EXPECT_THAT(stats, HasSubstr(" collisions=0"));
}

INSTANTIATE_TEST_SUITE_P(Lines, Plant, testing::Values(SimLine::Pty, SimLine::Tcp, SimLine::Mbap),
                         [](const auto &info) { return std::string(simLineName(info.param)); });

class PlantSpedUp : public Plant
{
protected:
    PlantSpedUp()
        : Plant({"--plant", "--speed", "50", "--no-jitter"})
    {}
};

// The 4th ballast's lamp is worn, the 9th's does not strike: the line shows it as a ballast
// would, while the rest run.
TEST_P(PlantSpedUp, FailingLampsShowAsTheirBallastsWouldReportThem)
{
    EXPECT_TRUE(waitUntil(
        [&] {
            return readInput(9, SystemState) == 8 && readInput(4, SystemState) == 7 &&
                   readInput(3, SystemState) == 7;
        },
        20s));
    EXPECT_EQ(readInput(9, ErrorsFlags), 1 << 3) << "DISCH_IGN";
    EXPECT_EQ(readInput(9, LampCurrent_mA), 0);
    EXPECT_EQ(readInput(4, ErrorsFlags), 1 << 9) << "LAMP_STAB";
    EXPECT_EQ(readInput(3, ErrorsFlags), 0);
    EXPECT_LT(readInput(4, LampCurrent_mA), readInput(3, LampCurrent_mA) * 3 / 4);
    EXPECT_LT(readInput(4, LoadACPower_Wt), readInput(3, LoadACPower_Wt));

    // An acknowledged error and a new lamp bring the 9th back.
    ASSERT_EQ(sim.command("@9 lamp good"), "ok");
    write(9, OnLineSwitchOnOff, 0);
    write(9, OnLineSwitchOnOff, 1);
    EXPECT_TRUE(waitUntil([&] { return readInput(9, SystemState) == 7; }, 20s));
    EXPECT_EQ(readInput(9, ErrorsFlags), 0);
    EXPECT_EQ(readInput(9, CaptureErrorsFlags), 1 << 3);
}

INSTANTIATE_TEST_SUITE_P(Lines, PlantSpedUp, testing::Values(SimLine::Pty),
                         [](const auto &info) { return std::string(simLineName(info.param)); });

} // namespace
} // namespace Project2::Test

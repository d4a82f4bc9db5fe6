// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Several simulated ballasts on one line, without a line: frames in, the addressed ballast's
// reply out; the console's way of naming a ballast.
#include "link/RtuCodec.h"
#include "model/AccessCodes.h"
#include "model/RegisterMap.h"
#include "sim/BallastLine.h"
#include "sim/Console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Project2::Sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::HasSubstr;
using testing::StartsWith;

// Requests carry an offset from the start of the register block, not the register number, so the
// block's first number is taken off.
int input(const VexoDataClass &cell)
{
    return cell.GetAddress() - RegisterMap::FirstInputRegister;
}

int holding(const VexoDataClass &cell)
{
    return cell.GetAddress() - RegisterMap::FirstHoldingRegister;
}

// Builds a line whose ballast indexes follow the order of `addresses`; the same address may be
// given twice, as the collision test does. Jitter is off so that readings can be compared exactly.
std::unique_ptr<BallastLine> lineAt(const std::vector<std::uint8_t> &addresses)
{
    std::vector<std::unique_ptr<Ballast>> ballasts;
    for (const std::uint8_t a : addresses) {
        ModelConfig c;
        c.line.address = a;
        c.jitter = false;
        ballasts.push_back(std::make_unique<Ballast>(c, a));
    }
    return std::make_unique<BallastLine>(std::move(ballasts), SlaveLine{});
}

class LineOfBallasts : public testing::Test
{
protected:
    // The value ballast `address` answers for one input register; nullopt when nobody answers.
    std::optional<int> readInput(std::uint8_t address, const VexoDataClass &cell)
    {
        // An empty reply is how the line shows silence, so it has to be caught before parsing.
        const Bytes reply =
            line->handleFrame(Rtu::buildReadRequest(address, Rtu::ReadInputRegisters,
                                                    static_cast<std::uint16_t>(input(cell)), 1))
                .bytes;
        if (reply.empty())
            return std::nullopt;
        return Rtu::parseReadReply(reply, address, Rtu::ReadInputRegisters, 1).at(0);
    }
    // Returns the raw reply. A write taken by one ballast is echoed in 8 bytes: address, function,
    // two each for register, value and CRC. Silence gives an empty vector.
    Bytes write(std::uint8_t address, const VexoDataClass &cell, std::uint16_t value)
    {
        return line
            ->handleFrame(Rtu::buildWriteSingleRequest(
                address, static_cast<std::uint16_t>(holding(cell)), value))
            .bytes;
    }
    std::string run(const std::string &command) { return console.execute(command); }

    // Declared before the console, which is built from *line: members are initialised in this
    // order. The gap between 2 and 7 makes the console print the addresses as "1-2,7".
    std::unique_ptr<BallastLine> line = lineAt({1, 2, 7});
    Console console{*line};
};

TEST_F(LineOfBallasts, OnlyTheAddressedBallastAnswersWithItsOwnRegisters)
{
    ASSERT_EQ(run("@2 set LampResource_Hours 222"), "ok");
    ASSERT_EQ(run("@7 set LampResource_Hours 777"), "ok");
    EXPECT_EQ(readInput(1, LampResource_Hours), 0);
    EXPECT_EQ(readInput(2, LampResource_Hours), 222);
    EXPECT_EQ(readInput(7, LampResource_Hours), 777);
    EXPECT_EQ(readInput(3, LampResource_Hours), std::nullopt) << "nobody at 3: silence";

    ASSERT_EQ(run("@2 silent on"), "ok");
    EXPECT_EQ(readInput(2, LampResource_Hours), std::nullopt);
    EXPECT_EQ(readInput(7, LampResource_Hours), 777) << "the others answer on";
    ASSERT_EQ(run("@2 silent off"), "ok");
    EXPECT_EQ(readInput(2, LampResource_Hours), 222);

    // Every ballast heard every frame; each counts only its own as requests.
    EXPECT_THAT(run("@7 stats"), StartsWith("ok address=7 frames=7 requests=2 "));
    // The seven reads above went to 1, 2, 7, 3, 2, 7 and 2. Two were for ballast 7; the other five
    // are foreign to it, the unanswered ones included.
    EXPECT_THAT(run("@7 stats"), HasSubstr(" foreign=5 "));
}

TEST_F(LineOfBallasts, WriteLandsOnTheAddressedBallastAloneAndABroadcastOnEach)
{
    ASSERT_EQ(run("@all writelog on"), "ok");
    EXPECT_EQ(write(2, OnLineSetPower_Prc, 60).size(), 8u) << "echoed";
    EXPECT_TRUE(write(0, OnLineSetPower_Prc, 80).empty()) << "a broadcast is never answered";
    EXPECT_TRUE(write(9, OnLineSetPower_Prc, 70).empty());

    const std::string reg = std::to_string(OnLineSetPower_Prc.GetAddress());
    // The 70 sent to address 9 shows up in no log. Ballast 2 lists its own 60 before the broadcast
    // 80, in the order they came, and asking for the log empties it.
    EXPECT_EQ(run("@1 writes"), "ok W " + reg + " 80");
    EXPECT_EQ(run("@2 writes"), "ok W " + reg + " 60 W " + reg + " 80");
    EXPECT_EQ(run("@7 writes"), "ok W " + reg + " 80");
    EXPECT_EQ(run("@2 writes"), "ok") << "taken";
}

TEST_F(LineOfBallasts, ConsoleNamesTheBallastOrActsOnTheSelectedOne)
{
    // The steps run in order and lean on each other. Ballast 1 is selected at first; "@2" and
    // "@all" act without moving the selection, so the plain get after "@2 set" still reads 77 from
    // ballast 7, and the refused "ballast 9" leaves 7 selected. The lamp steps show that a bare
    // "worn" means 80 and that "no-ignition" keeps the wear set before it.
    const std::vector<std::pair<std::string, std::string>> steps{
        {"ballasts", "ok 1 2 7"},
        {"ballast", "ok 1"},
        {"set LampResource_Hours 11", "ok"},
        {"ballast 7", "ok"},
        {"ballast", "ok 7"},
        {"set LampResource_Hours 77", "ok"},
        {"@2 set LampResource_Hours 22", "ok"},
        {"get LampResource_Hours", "ok 77"},
        {"@all get LampResource_Hours", "ok @1 11 @2 22 @7 77"},
        {"@all  jitter on", "ok"},
        {"@2 name  two spaces", "ok"},
        {"@9 get 30001", "error no ballast at address 9 (the line has 1-2,7)"},
        {"@x get 30001", "error no ballast at address x (the line has 1-2,7)"},
        {"ballast 9", "error no ballast at address 9 (the line has 1-2,7)"},
        {"ballast", "ok 7"},
        {"@2", "error usage: @N COMMAND or @all COMMAND"},
        {"@2 noise 4", "error noise is for the whole line: give it without @2"},
        {"@all quit", "error quit is for the whole line: give it without @all"},
        {"@all flag 99 on", "error @1: usage: flag N on|off (N = 0..15)"},
        {"@2 lamp worn 101", "error usage: lamp [good|no-ignition|worn [PERCENT]] (0..100, "
                             "default 80)"},
        {"@2 lamp worn", "ok"},
        {"@2 lamp no-ignition", "ok"},
        {"@all lamp", "ok @1 good @2 no-ignition worn 80 @7 good"},
        {"@2 lamp good", "ok"},
        {"@2 lamp", "ok good"},
    };
    for (const auto &[command, reply] : steps)
        EXPECT_EQ(run(command), reply) << command;
    EXPECT_EQ(readInput(1, LampResource_Hours), 11);
    EXPECT_EQ(readInput(7, LampResource_Hours), 77);
    const auto name = Rtu::parseReadReply(
        line->handleFrame(Rtu::buildReadRequest(2, Rtu::ReadInputRegisters, 64, 1)).bytes, 2,
        Rtu::ReadInputRegisters, 1);
    // One of the two spaces after "name" is eaten, so the text starts with a space and a t. The
    // first character sits in the low byte: 0x20 | 0x74 << 8 is 0x7420.
    EXPECT_EQ(name[0], ' ' | 't' << 8) << "one separator after the command, as without @N";
}

TEST(LineOfBallastsAtOneAddress, AnswerTogetherAndSpoilTheReply)
{
    // Indexes 0 and 1 share address 1. The second gets 0x5555 so that the two replies differ.
    auto line = lineAt({1, 1, 2});
    (*line)[1].model->set(LampResource_Hours.GetAddress(), 0x5555);
    const Bytes request = Rtu::buildReadRequest(
        1, Rtu::ReadInputRegisters, static_cast<std::uint16_t>(input(LampResource_Hours)), 1);
    const Bytes reply = line->handleFrame(request).bytes;
    // The spoilt reply keeps the length of a one-register answer: address, function, byte count,
    // two data bytes, two CRC bytes.
    ASSERT_EQ(reply.size(), 7u);
    EXPECT_FALSE(Rtu::crcOk(reply)) << "two drivers on the pair";
    EXPECT_EQ(line->stats().collisions, 1u);
    EXPECT_EQ(line->takeNewCollision(), 1);
    line->handleFrame(request);
    EXPECT_EQ(line->takeNewCollision(), std::nullopt) << "named once";
    EXPECT_EQ(line->stats().collisions, 2u);
}

TEST_F(LineOfBallasts, SavedAddressMovesABallastAndASavedRateTakesItOutOfEarshot)
{
    // Login, change and save command must come in this order, since the line settings and the save
    // are refused without service mode. The extra 0.1 s carries the model past the end of the
    // save, when the new line settings take effect.
    auto save = [&](std::uint8_t address, const VexoDataClass &cell, std::uint16_t value) {
        ASSERT_EQ(write(address, InputServiceLogin, AccessCodes::Service).size(), 8u);
        ASSERT_EQ(write(address, cell, value).size(), 8u);
        ASSERT_EQ(write(address, CommandSaveSetting, AccessCodes::Save).size(), 8u);
        line->advance(BallastModel::SaveSeconds + 0.1);
    };

    save(2, DeviceModbusAddress, 9);
    auto changes = line->takeLineChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].index, 1u);
    EXPECT_EQ(changes[0].before.address, 2);
    EXPECT_EQ(changes[0].after.address, 9);
    EXPECT_EQ(readInput(2, SystemState), std::nullopt);
    EXPECT_TRUE(readInput(9, SystemState));
    // Listed by position on the line, not sorted by address.
    EXPECT_EQ(run("ballasts"), "ok 1 9 7");
    EXPECT_TRUE(line->hears(1));

    save(9, DeviceModbusBaudRate, *codeFromBaud(19200));
    changes = line->takeLineChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].after.baud, 19200);
    EXPECT_EQ(line->settings().baud, 9600) << "the line keeps its rate";
    EXPECT_FALSE(line->hears(1));
    // Read from the model itself, because the ballast no longer understands the line.
    const auto errorsBefore = *(*line)[1].model->get(UartErrors_Pcs.GetAddress());
    EXPECT_EQ(readInput(9, SystemState), std::nullopt);
    EXPECT_EQ(*(*line)[1].model->get(UartErrors_Pcs.GetAddress()), errorsBefore + 1)
        << "what it hears is noise";
    EXPECT_TRUE(readInput(7, SystemState)) << "the others hear on";
}

} // namespace
} // namespace Project2::Sim

// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The simulator's Modbus slave, its fault injection and its console, without a line: frames in,
// replies out, judged by the master side of the shared codec.
#include "link/ModbusClient.h"
#include "link/RtuCodec.h"
#include "model/AccessCodes.h"
#include "model/RegisterMap.h"
#include "sim/Console.h"
#include "sim/SlaveEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Project2::Sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::HasSubstr;
using testing::StartsWith;

// Takes the body by value, so the caller's bytes stay as they were. It serves frames the request
// builders are not used for, such as a truncated write. The CRC must be right, or the slave would
// stay silent over a broken frame instead of answering with the exception under test.
Bytes withCrc(Bytes body)
{
    Rtu::appendCrc(body);
    return body;
}

class Slave : public testing::Test
{
protected:
    static ModelConfig config()
    {
        ModelConfig c;
        // With jitter on, exact comparisons such as the 230 read from 30001 could not be relied
        // on.
        c.jitter = false;
        c.typeName = "VEXO test";
        c.firmware = "1.0";
        return c;
    }

    // Drops the reply's delay. Tests about late replies therefore call handleFrame themselves.
    Bytes request(const Bytes &frame) { return engine.handleFrame(frame).bytes; }
    std::string run(const std::string &line) { return console.execute(line); }
    // Dereferences the result without a check, so pass only cells that the model holds.
    int reg(const VexoDataClass &cell) { return *model.get(cell.GetAddress()); }

    BallastModel model{config()};
    FaultInjector faults{1};
    SlaveEngine engine{model, faults};
    BallastLine line{model, engine, faults};
    Console console{line};
};

// ---------------------------------------------------------------- requests

struct FrameCase
{
    // Becomes part of the test name, so it must be unique in the table and free of spaces and
    // dashes.
    const char *name;
    Bytes frame;
    std::optional<int> exception; // nullopt with replyLength 0: silent
    std::size_t replyLength = 0;
};

class Requests : public Slave, public testing::WithParamInterface<FrameCase>
{
};

TEST_P(Requests, AreAnsweredRefusedOrIgnoredAsModbusSays)
{
    const FrameCase &c = GetParam();
    const Bytes reply = request(c.frame);
    if (c.exception) {
        // Must stop on a wrong length, since the bytes are indexed next.
        ASSERT_EQ(reply.size(), Rtu::ExceptionReplyLength);
        // An exception reply repeats the function code with the top bit set: a refused 0x03 comes
        // back as 0x83.
        EXPECT_EQ(reply[1], c.frame[1] | Rtu::ExceptionFlag);
        EXPECT_EQ(reply[2], *c.exception);
        EXPECT_TRUE(Rtu::crcOk(reply));
    } else {
        EXPECT_EQ(reply.size(), c.replyLength);
    }
}

// A read reply is 5 bytes of framing (address, function, byte count, two CRC bytes) plus 2 per
// register, so 36 registers give 77. The rows sit on the edges: input registers end at offset 99,
// holding registers at 45. They also pin which check wins: a count of 0xFFFF runs past the end
// too, yet answers 3 rather than 2, and a write-multiple with a wrong byte count still answers 1.
INSTANTIATE_TEST_SUITE_P(
    Frames, Requests,
    testing::Values(
        FrameCase{"InputBlock", Rtu::buildReadRequest(100, 0x04, 0, 42), std::nullopt, 5 + 84},
        FrameCase{"HoldingBlock", Rtu::buildReadRequest(100, 0x03, 0, 46), std::nullopt, 5 + 92},
        FrameCase{"IdentityTexts", Rtu::buildReadRequest(100, 0x04, 64, 36), std::nullopt, 77},
        FrameCase{"InputPastTheEnd", Rtu::buildReadRequest(100, 0x04, 99, 2), 2},
        FrameCase{"HoldingPastTheEnd", Rtu::buildReadRequest(100, 0x03, 46, 1), 2},
        FrameCase{"AddressAtTheTop", Rtu::buildReadRequest(100, 0x03, 0xFFFF, 1), 2},
        FrameCase{"CountZero", Rtu::buildReadRequest(100, 0x04, 0, 0), 3},
        FrameCase{"CountAbove125", Rtu::buildReadRequest(100, 0x03, 0, 126), 3},
        FrameCase{"HugeCount", Rtu::buildReadRequest(100, 0x04, 0, 0xFFFF), 3},
        FrameCase{"ReadWithExtraBody", withCrc({100, 0x03, 0, 0, 0, 1, 0}), 3},
        FrameCase{"WriteTooShort", withCrc({100, 0x06, 0, 1, 0}), 3},
        FrameCase{"WriteUnusedRegister", Rtu::buildWriteSingleRequest(100, 5, 1), 2},
        FrameCase{"WriteLockedSetting", Rtu::buildWriteSingleRequest(100, 23, 500), 1},
        FrameCase{"WriteMultiple", withCrc({100, 0x10, 0, 0, 0, 1, 2, 0, 1}), 1},
        FrameCase{"WriteMultipleWrongByteCount", withCrc({100, 0x10, 0, 0, 0, 100, 2, 0, 1}), 1},
        FrameCase{"ReadCoils", Rtu::buildReadRequest(100, 0x01, 0, 8), 1},
        FrameCase{"UnknownFunction", withCrc({100, 0x2B, 0x0E, 1, 0}), 1},
        FrameCase{"OtherSlave", Rtu::buildReadRequest(101, 0x04, 0, 42), std::nullopt},
        FrameCase{"BadCrc", Bytes{100, 0x04, 0, 0, 0, 42, 0, 0}, std::nullopt},
        FrameCase{"TooShort", Bytes{100, 0x04}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Slave, ReadsTheRegistersTheToolReliesOn)
{
    // The model starts at 230, so reading 231 proves that the reply comes from the live register.
    model.set(ACVoltage_V.GetAddress(), 231);
    const Bytes reply = request(Rtu::buildReadRequest(100, 0x04, 0, 42));
    // Parsing also verifies the address, function and register count given here. Index 0 of the
    // result is 30001, so index 6 is 30007.
    const auto values = Rtu::parseReadReply(reply, 100, 0x04, 42);
    EXPECT_EQ(values[0], 231);
    EXPECT_EQ(values[6], reg(SystemState));

    const auto holding =
        Rtu::parseReadReply(request(Rtu::buildReadRequest(100, 0x03, 0, 46)), 100, 0x03, 46);
    // Offset 19 counts from 40001, which makes it 40020.
    EXPECT_EQ(holding[19], 100) << "its own address in 40020";
    // The register holds a code for the rate, not the rate itself.
    EXPECT_EQ(holding[20], 3) << "9600 baud";
}

TEST_F(Slave, WriteIsCarriedOutEchoedAndLogged)
{
    run("writelog on");
    const Bytes reply = request(Rtu::buildWriteSingleRequest(100, 1, 120));
    // The echo carries the requested 120 although the model keeps 100. A master that needs the
    // value in force has to read the register back.
    EXPECT_NO_THROW(Rtu::checkWriteSingleReply(reply, 100, 1, 120)) << "echo of the request";
    EXPECT_EQ(reg(OnLineSetPower_Prc), 100) << "what the ballast keeps";

    request(Rtu::buildWriteSingleRequest(100, 23, 500)); // refused: not logged
    request(withCrc({0, 0x06, 0, 0, 0, 0}));             // broadcast: carried out, unanswered
    EXPECT_EQ(reg(OnLineSwitchOnOff), 0);
    // The log shows the value as sent, 120, not the limited 100, and includes the broadcast.
    // Reading it empties it, so the second call returns a bare ok.
    EXPECT_EQ(run("writes"), "ok W 40002 120 W 40001 0");
    EXPECT_EQ(run("writes"), "ok");
}

// The first frame has a wrong CRC and the second is too short to be one, which makes two errors.
// The third is intact but meant for address 7, so it counts as foreign. None of them counts as a
// request.
TEST_F(Slave, BrokenFramesCountAsUartErrorsAndForeignOnesDoNot)
{
    request(Bytes{100, 0x04, 0, 0, 0, 42, 0, 0});
    request(Bytes{0x55});
    request(Rtu::buildReadRequest(7, 0x04, 0, 1));
    EXPECT_EQ(reg(UartErrors_Pcs), 2);
    EXPECT_EQ(engine.stats().broken, 2u);
    EXPECT_EQ(engine.stats().foreign, 1u);
    EXPECT_EQ(engine.stats().requests, 0u);
}

TEST_F(Slave, SilentBallastHearsNothing)
{
    run("silent on");
    EXPECT_TRUE(request(Rtu::buildWriteSingleRequest(100, 0, 0)).empty());
    // The switch starts at 1 and the ignored write carried 0, so an unchanged 1 shows that the
    // write had no effect.
    EXPECT_EQ(reg(OnLineSwitchOnOff), 1) << "not carried out either";
    run("silent off");
    EXPECT_FALSE(request(Rtu::buildReadRequest(100, 0x04, 0, 1)).empty());
}

// ---------------------------------------------------------------- faults

struct FaultCase
{
    const char *command;
    bool write; // on a write request instead of a 46-register read
    ModbusError::Kind kind;
};

class Faults : public Slave, public testing::WithParamInterface<FaultCase>
{
};

// Each command arms a single fault. The first exchange must fail with the listed error kind, and
// the second, identical one must pass, which shows that the rule has been used up.
TEST_P(Faults, SpoilOnlyTheNextReplyTheWayTheMasterNotices)
{
    const FaultCase &c = GetParam();
    // A command refused here would leave nothing armed, and the failure below would point at the
    // wrong cause.
    ASSERT_EQ(run(c.command), "ok");
    // Builds a new request on each call and relies on the codec's checks to throw ModbusError.
    // Returning normally means that the master accepted the reply.
    auto exchange = [&] {
        if (c.write)
            Rtu::checkWriteSingleReply(request(Rtu::buildWriteSingleRequest(100, 1, 90)), 100, 1,
                                       90);
        else
            Rtu::parseReadReply(request(Rtu::buildReadRequest(100, 0x03, 0, 46)), 100, 0x03, 46);
    };
    try {
        exchange();
        ADD_FAILURE() << c.command << ": the master took the spoiled reply";
    } catch (const ModbusError &e) {
        EXPECT_EQ(e.kind(), c.kind) << c.command << ": " << e.what();
    }
    EXPECT_NO_THROW(exchange()) << "next 1 spoils one reply only";
    EXPECT_EQ(faults.injectedTotal(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Faults,
    testing::Values(FaultCase{"fault crc next 1", false, ModbusError::Kind::Crc},
                    FaultCase{"fault noise next 1", false, ModbusError::Kind::Crc},
                    FaultCase{"fault trailing next 1", false, ModbusError::Kind::Crc},
                    FaultCase{"fault short next 1", false, ModbusError::Kind::BadReply},
                    FaultCase{"fault wrong-id next 1", false, ModbusError::Kind::BadReply},
                    FaultCase{"fault wrong-function next 1", false, ModbusError::Kind::BadReply},
                    FaultCase{"fault bytecount-short next 1", false, ModbusError::Kind::BadReply},
                    FaultCase{"fault bytecount-long next 1", false, ModbusError::Kind::BadReply},
                    FaultCase{"fault echo next 1", true, ModbusError::Kind::BadReply},
                    FaultCase{"fault exception next 1 6", false, ModbusError::Kind::Exception},
                    FaultCase{"fault crc next 1", true, ModbusError::Kind::Crc}),
    [](const auto &info) {
        // Drops the six characters of "fault " and turns spaces and dashes into underscores, which
        // test names allow. The suffix keeps names unique, because "fault crc next 1" appears for
        // both a read and a write: crc_next_1_read and crc_next_1_write.
        std::string name = std::string(info.param.command).substr(6);
        for (char &ch : name)
            if (ch == ' ' || ch == '-')
                ch = '_';
        return name + (info.param.write ? "_write" : "_read");
    });

// Tells apart faults that act after the request is carried out from those that replace it. Each
// write uses a different value, so the register shows which one last took effect.
TEST_F(Slave, SpoiledReplyFollowsACarriedOutWriteButAnExceptionOrADropDoesNot)
{
    run("fault crc next 1");
    request(Rtu::buildWriteSingleRequest(100, 1, 80));
    EXPECT_EQ(reg(OnLineSetPower_Prc), 80) << "only the reply was damaged";

    run("fault exception next 1 3");
    request(Rtu::buildWriteSingleRequest(100, 1, 90));
    // Still 80: the injected exception 3 answers in place of the write, so 90 never reaches the
    // model.
    EXPECT_EQ(reg(OnLineSetPower_Prc), 80);

    run("fault drop next 1");
    EXPECT_TRUE(request(Rtu::buildWriteSingleRequest(100, 1, 95)).empty());
    EXPECT_EQ(reg(OnLineSetPower_Prc), 80);
    // Only the drop counts here. The spoiled reply and the exception leave the ballast's own error
    // counter alone.
    EXPECT_EQ(reg(UartErrors_Pcs), 1) << "the ballast heard a broken frame";
}

TEST_F(Slave, NextWithSkipLetsRepliesPassFirst)
{
    // Skip is used up before next starts counting: reply 1 passes, replies 2 and 3 are spoiled,
    // and reply 4 passes again.
    ASSERT_EQ(run("fault crc next 2 skip 1"), "ok");
    auto crcGood = [&] { return Rtu::crcOk(request(Rtu::buildReadRequest(100, 0x04, 0, 1))); };
    EXPECT_TRUE(crcGood());
    EXPECT_FALSE(crcGood());
    EXPECT_FALSE(crcGood());
    EXPECT_TRUE(crcGood());
}

// The delay is returned beside the bytes, so the test can read it without waiting. With no number
// given, "late" uses 2000. A number after the word replaces that for its own rule, and once the
// rule is spent the delay is back to 0.
TEST_F(Slave, LateRepliesCarryTheirDelay)
{
    run("fault late next 1");
    EXPECT_EQ(engine.handleFrame(Rtu::buildReadRequest(100, 0x04, 0, 1)).delay.count(), 2000);
    run("fault late 150 next 1");
    EXPECT_EQ(engine.handleFrame(Rtu::buildReadRequest(100, 0x04, 0, 1)).delay.count(), 150);
    EXPECT_EQ(engine.handleFrame(Rtu::buildReadRequest(100, 0x04, 0, 1)).delay.count(), 0);
}

TEST_F(Slave, ProbabilityOneSpoilsEveryReplyAndClearStops)
{
    // A probability of 1 makes the outcome independent of the injector's seed.
    run("fault wrong-id 1");
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(request(Rtu::buildReadRequest(100, 0x04, 0, 1))[0], 100);
    EXPECT_EQ(run("fault"), "ok wrong-id p=1");
    run("fault clear");
    EXPECT_EQ(request(Rtu::buildReadRequest(100, 0x04, 0, 1))[0], 100);
    EXPECT_EQ(run("fault"), "ok none");
    // Clearing removes the rules but keeps the totals, so the five spoiled replies still show.
    EXPECT_THAT(run("stats"), HasSubstr("faults=5 (wrong-id=5)"));
}

// ---------------------------------------------------------------- console

struct CommandCase
{
    const char *line;
    const char *reply; // exact, or the prefix "error"
};

class Commands : public Slave, public testing::WithParamInterface<CommandCase>
{
};

// Temperature_Deg is register 30004, the target of the refused "set" lines, so it reveals a
// half-applied command. The empty fault list does the same for refused "fault" lines.
TEST_P(Commands, AnswerOneLineAndChangeNothingWhenRefused)
{
    const CommandCase &c = GetParam();
    const auto before = *model.get(Temperature_Deg.GetAddress());
    const std::string reply = run(c.line);
    // The conversion to std::string makes this compare text. Two bare char pointers would compare
    // addresses.
    if (std::string(c.reply) == "error") {
        EXPECT_THAT(reply, StartsWith("error ")) << c.line;
        EXPECT_EQ(*model.get(Temperature_Deg.GetAddress()), before) << c.line;
        EXPECT_EQ(run("fault"), "ok none") << c.line;
    } else {
        EXPECT_EQ(reply, c.reply) << c.line;
    }
    // Holds for refusals and successes alike: a line break would make one answer look like two to
    // anything reading line by line.
    EXPECT_EQ(reply.find('\n'), std::string::npos);
}

// Many rows sit just outside a limit: 30101 and 40047 follow the last registers, and 65536 and
// -32769 miss the 16-bit range by one. "fault late 800" is refused because it gives a delay but
// neither a count nor a probability. Names come from the index since the lines hold spaces, so a
// row added in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, Commands,
    testing::Values(
        CommandCase{"get 30001", "ok 230"}, CommandCase{"get ACVoltage_V", "ok 230"},
        CommandCase{"get 40020", "ok 100"}, CommandCase{"get 30101", "error"},
        CommandCase{"get 40047", "error"}, CommandCase{"get", "error"},
        CommandCase{"get NoSuchCell", "error"}, CommandCase{"set 30004", "error"},
        CommandCase{"set 30004 65536", "error"}, CommandCase{"set 30004 -32769", "error"},
        CommandCase{"set 30004 12abc", "error"}, CommandCase{"flag 16 on", "error"},
        CommandCase{"flag 3 maybe", "error"}, CommandCase{"capture -1 on", "error"},
        CommandCase{"fault crc 1.5", "error"}, CommandCase{"fault crc", "error"},
        CommandCase{"fault late 800", "error"}, CommandCase{"fault bogus 1", "error"},
        CommandCase{"fault crc next -1", "error"}, CommandCase{"fault crc 0.5 skip 1", "error"},
        CommandCase{"fault exception 0 1", "error"},
        CommandCase{"fault late 60001 next 1", "error"}, CommandCase{"leakage under on", "error"},
        CommandCase{"silent", "error"}, CommandCase{"speed 2", "error"},
        CommandCase{"unplug", "error"}, CommandCase{"name Лампа", "error"},
        CommandCase{"", "error"}, CommandCase{"launch", "error"}, CommandCase{"quit", "ok bye"}),
    [](const auto &info) { return "Line" + std::to_string(info.index); });

// Registers hold 16 raw bits, so -5 is stored as 65536 - 5 = 65531 and reads back unsigned. Hex
// 0x1F reads back as 31.
TEST_F(Slave, SetTakesSignedHexAndNamedRegisters)
{
    EXPECT_EQ(run("set 30004 -5"), "ok");
    EXPECT_EQ(run("get Temperature_Deg"), "ok 65531");
    EXPECT_EQ(run("set Temperature_Deg 0x1F"), "ok");
    EXPECT_EQ(run("get 30004"), "ok 31");
    EXPECT_EQ(run("state 12"), "ok");
    EXPECT_EQ(run("get 30007"), "ok 12");
    EXPECT_EQ(run("state release"), "ok");
    // "state" pins 30007 and "state release" unpins it, so a second release has nothing to undo
    // and is refused.
    EXPECT_EQ(run("release 30007"), "error register 30007 is not pinned");
}

// The exception code follows the count in the "next" form but comes before the probability in the
// other.
TEST_F(Slave, FaultFormsAreAccepted)
{
    for (const char *line :
         {"fault late 800 next 2", "fault exception next 1 3", "fault exception 3 0.25",
          "fault crc next 1 skip 1", "fault noise 0.5"})
        EXPECT_EQ(run(line), "ok") << line;
    // The list does not follow the order of entry: late was given first but stands third. A kind
    // holds one rule, so "exception 3 0.25" has replaced the earlier "exception next 1 3".
    EXPECT_EQ(run("fault"), "ok crc next=1 skip=1 noise p=0.5 late(800) next=2 "
                            "exception(3) p=0.25");
}

TEST_F(Slave, IdentityCommandsKeepSpacesAndRefuseWhatDoesNotFit)
{
    EXPECT_EQ(run("name VEXO-UV 250 "), "ok");
    EXPECT_EQ(run("version " + std::string(40, 'v')), "ok");
    // Forty characters fit and forty-one are refused outright rather than cut short.
    EXPECT_THAT(run("version " + std::string(41, 'v')), StartsWith("error text longer than 40"));
    const auto name =
        Rtu::parseReadReply(request(Rtu::buildReadRequest(100, 0x04, 64, 16)), 100, 0x04, 16);
    // Each register packs two characters, the first in the low byte. "VEXO-UV 250 " has 12
    // characters and fills registers 0 to 5, so register 3 holds "V " and register 6 is the first
    // zero.
    EXPECT_EQ(name[0], 'V' | 'E' << 8);
    EXPECT_EQ(name[3], 'V' | ' ' << 8);
    EXPECT_EQ(name[5], '0' | ' ' << 8) << "the trailing space is part of the text";
    EXPECT_EQ(name[6], 0);
}

TEST_F(Slave, StatsCountRequestsPerFunction)
{
    request(Rtu::buildReadRequest(100, 0x04, 0, 42));
    request(Rtu::buildReadRequest(100, 0x03, 0, 46));
    request(Rtu::buildReadRequest(100, 0x03, 0, 200));
    request(Rtu::buildReadRequest(9, 0x03, 0, 1));
    line.noteGapViolation();
    EXPECT_EQ(run("stats"),
              "ok frames=4 requests=3 replies=3 exceptions=1 broken=0 foreign=1 "
              "broadcasts=0 fc03=2 fc04=1 gap-violations=1 reply-lag-max-us=0 faults=0 "
              "uart-errors=0");
}

} // namespace
} // namespace Project2::Sim

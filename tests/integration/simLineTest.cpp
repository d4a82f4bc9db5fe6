// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-sim as a process on a real pty, driven by the real RTU client and serial line.
#include "link/ModbusClient.h"
#include "link/RtuCodec.h"
#include "link/SerialLine.h"
#include "model/AccessCodes.h"
#include "model/RegisterMap.h"
#include "tests/support/SimProcess.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// A cell carries its full register number, while the client and the codec count from the first
// holding register, so the base is taken off here. The result also serves as an index into a block
// read that starts at offset 0.
int holding(const VexoDataClass &cell)
{
    return cell.GetAddress() - RegisterMap::FirstHoldingRegister;
}

// Field of the simulator's "stats" reply, e.g. statsField(reply, "gap-violations").
long statsField(const std::string &stats, const std::string &name)
{
    // The leading space and the "=" make the name match as a whole word, so a field whose name
    // merely ends the same way is passed over. A missing field gives -1, which cannot pass for a
    // count of 0.
    const auto at = stats.find(" " + name + "=");
    if (at == std::string::npos)
        return -1;
    // Skips the space, the name and the "=": for "gap-violations" (14 characters) the number
    // starts 16 characters after the match. Parsing stops at the first character that is no digit.
    return std::stol(stats.substr(at + name.size() + 2));
}

// Each test gets its own simulator process and a client connected to it. The options go through
// the constructor because the process starts while the member is built, before SetUp runs.
class SimOnPty : public testing::Test
{
protected:
    explicit SimOnPty(std::vector<std::string> args = {})
        : sim(std::move(args))
    {}

    void SetUp() override
    {
        client.SerialPort = sim.path();
        client.UnitIdentifier = 100;
        client.ConnectionTimeout = 300;
        // Without retries a silent address costs one timeout of 300 ms, and each call in a test
        // puts one request on the line.
        client.NumberOfRetries = 0;
        client.Connect();
    }

    int readHolding(const VexoDataClass &cell)
    {
        return client.ReadHoldingRegisters(holding(cell), 1)[0];
    }
    void write(const VexoDataClass &cell, int value)
    {
        client.WriteSingleRegister(holding(cell), value);
    }
    // The exception code a write is refused with, 0 when it is accepted.
    int refusal(const VexoDataClass &cell, int value)
    {
        // Separates a refusal by the ballast from a broken exchange: a timeout or a bad frame also
        // arrives as ModbusError, and the kind check fails the test for it.
        try {
            write(cell, value);
            return 0;
        } catch (const ModbusError &e) {
            EXPECT_EQ(e.kind(), ModbusError::Kind::Exception) << e.what();
            return e.exceptionCode();
        }
    }
    bool answersAt(int address)
    {
        // The client stays on the probed address afterwards, whatever the outcome. A test that
        // goes on talking to the ballast must set UnitIdentifier again or end with a probe that
        // succeeded.
        client.UnitIdentifier = address;
        try {
            client.ReadInputRegisters(0, 1);
            return true;
        } catch (const ModbusError &) {
            return false;
        }
    }

    SimProcess sim;
    ModbusClient client; // after sim: closed before the simulator goes
};

class SimSpedUp : public SimOnPty
{
protected:
    SimSpedUp()
        : SimOnPty({"--speed", "2"})
    {}
};

TEST_F(SimSpedUp, SavedLineSettingsMoveTheBallastToItsNewAddress)
{
    // The two refusals differ: 1 (illegal function) while the register is locked, 3 (illegal data
    // value) after the login, since 248 is just past 247, the highest address Modbus gives to a
    // single device.
    EXPECT_EQ(refusal(DeviceModbusAddress, 12), 1) << "locked outside service mode";
    EXPECT_EQ(readHolding(DeviceModbusAddress), 100);

    write(InputServiceLogin, AccessCodes::Service);
    EXPECT_EQ(readHolding(InputServiceLogin), AccessCodes::Service);
    EXPECT_EQ(refusal(DeviceModbusAddress, 248), 3);
    write(DeviceModbusAddress, 12);
    EXPECT_EQ(readHolding(DeviceModbusAddress), 12);
    // The save register doubles as a status: 1 for unsaved changes, the save code while saving, 0
    // when done, and 0xFFFF after a failure, as the next test shows.
    EXPECT_EQ(readHolding(CommandSaveSetting), 1) << "changed, not saved";
    EXPECT_TRUE(answersAt(100)) << "the new address waits for the save";
    EXPECT_FALSE(answersAt(12));

    // The probe of address 12 just above left the client there, where nothing answers yet, so the
    // save command has to be aimed at 100 again.
    client.UnitIdentifier = 100;
    write(CommandSaveSetting, AccessCodes::Save);
    EXPECT_EQ(readHolding(CommandSaveSetting), AccessCodes::Save) << "saving";
    // The probe that ends this wait leaves the client on 12, so the status read below already goes
    // to the new address. The probe of 100 comes last because it moves the client away again.
    ASSERT_TRUE(waitUntil([&] { return answersAt(12); }, 5s));
    EXPECT_EQ(readHolding(CommandSaveSetting), 0) << "saved";
    EXPECT_FALSE(answersAt(100)) << "the old address is silent";
}

TEST_F(SimSpedUp, FailedSaveIsReportedAndTheLineStaysAsItWas)
{
    write(InputServiceLogin, AccessCodes::Service);
    write(DeviceModbusAddress, 12);
    // Has to be armed before the save command is written, because it applies to the next save.
    ASSERT_THAT(sim.command("fail-save next"), StartsWith("ok"));
    write(CommandSaveSetting, AccessCodes::Save);
    // The status is polled at address 100 throughout, so the wait itself depends on the ballast
    // not having moved.
    ASSERT_TRUE(waitUntil([&] { return readHolding(CommandSaveSetting) == 0xFFFF; }, 5s));
    EXPECT_TRUE(answersAt(100));
    EXPECT_FALSE(answersAt(12));
}

TEST_F(SimOnPty, WriteLogShowsWhatReachedTheBallast)
{
    ASSERT_EQ(sim.command("writelog on"), "ok");
    write(OnLineSetPower_Prc, 85);
    EXPECT_EQ(refusal(NominalLampPower_Wt, 500), 1);
    write(OnLineSwitchOnOff, 0);
    // The log holds accepted writes in order of arrival. The refused 500 for the lamp power, sent
    // between the two, must leave no entry.
    EXPECT_EQ(sim.command("writes"), "ok W 40002 85 W 40001 0");
    EXPECT_EQ(sim.command("get OnLineSetPower_Prc"), "ok 85");
}

// A master that never gets an answer must not be able to kill or corrupt the ballast: random
// bytes, frames cut short, frames shaped like the known reply-overflow attacks (huge counts,
// addresses past the end, write-multiple with lying byte counts) with good CRCs.
Bytes fuzzFrame(std::mt19937 &rng, int i)
{
    auto byte = [&] { return static_cast<std::uint8_t>(rng() & 0xFF); };
    auto word = [&] { return static_cast<std::uint16_t>(rng() & 0xFFFF); };
    Bytes f;
    // The kinds take turns, so the 3000 frames of the test below contain 500 of each.
    switch (i % 6) {
    case 0: // noise, sometimes longer than any frame
        // From 1 to 600 bytes, while an RTU frame ends at 256, so the receiver also has to cope
        // with input longer than its largest valid frame.
        f.resize(1 + rng() % 600);
        for (auto &b : f)
            b = byte();
        return f;
    case 1: // any function and body, good CRC
        f = {100, byte()};
        for (std::size_t n = rng() % 12; n > 0; --n)
            f.push_back(byte());
        Rtu::appendCrc(f);
        return f;
    case 2: // reads with counts and addresses from anywhere
        // Half of the counts come from the full 16-bit range, the others from 0 to 129, which
        // straddles the Modbus limit of 125 registers per read.
        return Rtu::buildReadRequest(100, (rng() & 1) ? 0x03 : 0x04, word(),
                                     (rng() & 1) ? word()
                                                 : static_cast<std::uint16_t>(rng() % 130));
    case 3: { // write-multiple whose byte count and length disagree with its quantity
        // The seventh byte is the claimed byte count. It is drawn independently of the quantity
        // before it and of the 0 to 39 data bytes that follow, so the three seldom agree.
        f = {100, 0x10, byte(), byte(), byte(), byte(), byte()};
        for (std::size_t n = rng() % 40; n > 0; --n)
            f.push_back(byte());
        Rtu::appendCrc(f);
        return f;
    }
    case 4: // good requests cut short or with bytes after them
        f = Rtu::buildReadRequest(100, 0x04, 0, 42);
        // The request has 8 bytes, so 0 to 7 remain; with 0 nothing is sent in that round.
        if (rng() & 1)
            f.resize(rng() % f.size());
        else
            f.push_back(byte());
        return f;
    default: // writes to every address, for this ballast and for others
        // Offsets 0 to 63 reach beyond the 46 holding registers read below, so writes past the end
        // are tried too. The random unit can also be 0, the Modbus broadcast address.
        return Rtu::buildWriteSingleRequest((rng() & 1) ? 100 : byte(), word() % 64, word());
    }
}

TEST(SimRobustness, SurvivesThousandsOfBadFramesAndStillAnswers)
{
    SimProcess sim({"--baud", "115200"});
    const LineSettings settings{115200};
    // RTU frames are told apart by silence alone. Without this pause, and its 250 us of margin,
    // neighbouring frames would run together and the cases would no longer be tested one by one.
    const auto gap = Rtu::interFrameGap(115200, 10) + 250us;
    {
        // The block ends the raw line's life before the client below opens the same path.
        SerialLine line;
        line.open(sim.path(), settings);
        std::mt19937 rng(20260613);
        Bytes replies;
        for (int i = 0; i < 3000; ++i) {
            line.writeAll(fuzzFrame(rng, i));
            line.pauseUntil(Clock::now() + gap);
            line.readAvailable(replies); // keep the pty's buffer from filling
            replies.clear();
        }
    }
    ASSERT_TRUE(sim.running());

    ModbusClient client;
    client.SerialPort = sim.path();
    client.Baudrate = 115200;
    client.UnitIdentifier = 100;
    client.ConnectionTimeout = 500;
    client.Connect();
    EXPECT_EQ(client.ReadInputRegisters(0, 42).size(), 42u);
    // Some of the 500 fuzzed writes can hit the address register. It must still read 100, as line
    // settings are refused outside service mode.
    EXPECT_EQ(client.ReadHoldingRegisters(0, 46)[holding(DeviceModbusAddress)], 100)
        << "no stray write reached the line settings";
    const std::string stats = sim.command("stats");
    // Shows that the frames were received and judged, not just swallowed: each counter must exceed
    // 500, the share of one kind of frame.
    EXPECT_GT(statsField(stats, "broken"), 500) << stats;
    EXPECT_GT(statsField(stats, "exceptions"), 500) << stats;
    EXPECT_TRUE(sim.running());
}

TEST_F(SimOnPty, UnplugEndsTheMastersPortAndANewOneOpensAtTheSameLink)
{
    ASSERT_EQ(client.ReadInputRegisters(0, 1).size(), 1u);
    EXPECT_THAT(sim.command("unplug"), StartsWith("ok " + sim.path()));
    // The descriptor opened before the unplug is dead, although the path is the same again. Only
    // the Disconnect and Connect below pick up the new pty.
    EXPECT_THROW(client.ReadInputRegisters(0, 1), ModbusError);
    client.Disconnect();
    client.Connect();
    EXPECT_EQ(client.ReadInputRegisters(0, 1).size(), 1u);

    client.Disconnect();
    EXPECT_EQ(sim.command("unplug 300"), "ok unplugged for 300 ms");
    EXPECT_FALSE(std::filesystem::exists(sim.path())) << "gone while unplugged";
    // exists() follows the link, so the wait ends when the link is back and its target is there to
    // be opened.
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(sim.path()); }, 5s));
    client.Connect();
    EXPECT_EQ(client.ReadInputRegisters(0, 1).size(), 1u);
}

class SimLineTiming : public SimOnPty
{
protected:
    SimLineTiming()
        : SimOnPty({"--line-timing"})
    {}
};

TEST_F(SimLineTiming, ReplyIsNotThereBeforeARealLineCouldDeliverIt)
{
    // The 8-byte request, t3.5 of silence, the 97-byte reply for 46 registers: 10-bit
    // characters at 9600 baud.
    const auto wire = Rtu::characterTime(9600, 10) * (8 + 97) + Rtu::interFrameGap(9600, 10);
    client.ConnectionTimeout = 1000;
    const auto start = Clock::now();
    client.ReadHoldingRegisters(0, 46);
    // Checked as a lower bound: a busy machine can delay the reply further, but nothing can make
    // it arrive sooner than the wire allows.
    EXPECT_GE(Clock::now() - start, wire);
    EXPECT_EQ(statsField(sim.command("stats"), "gap-violations"), 0) << "the client keeps its gaps";
}

TEST_F(SimLineTiming, MasterTalkingOverAReplyIsCounted)
{
    // The raw line has to be the sole master on the pty, or the client's traffic could disturb the
    // count.
    client.Disconnect();
    SerialLine line;
    line.open(sim.path(), LineSettings{9600});
    line.writeAll(Rtu::buildReadRequest(100, 0x03, 0, 46));
    line.pauseUntil(Clock::now() + 20ms); // the reply takes about 105 ms on the wire
    line.writeAll(Rtu::buildReadRequest(100, 0x04, 0, 1));
    Bytes replies;
    ASSERT_TRUE(waitUntil(
        [&] {
            line.readAvailable(replies);
            // Waits for both replies, 97 bytes and then 5 + 2 = 7 for the single register, so the
            // counter is read after both requests have been handled.
            return replies.size() >= 97 + 7;
        },
        5s));
    EXPECT_EQ(statsField(sim.command("stats"), "gap-violations"), 1);
}

// ---------------------------------------------------------------- the process

TEST(SimProcessLife, TermSignalEndsCleanlyAndRemovesTheLink)
{
    SimProcess sim;
    const std::string link = sim.path();
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    sim.signal(SIGTERM);
    // An exit status of 0 means that the process caught the signal and left by itself; a process
    // killed by the signal would have no normal exit status.
    EXPECT_EQ(sim.stop(), 0);
    // symlink_status looks at the link itself. A plain exists() follows it and would also be false
    // for a leftover link whose pty is gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

TEST(SimProcessLife, QuitCommandEndsIt)
{
    SimProcess sim;
    EXPECT_EQ(sim.command("quit"), "ok bye");
    // The process must leave of its own accord before stop() is called, so that the status 0
    // belongs to the quit command.
    ASSERT_TRUE(waitUntil([&] { return !sim.running(); }, 5s));
    EXPECT_EQ(sim.stop(), 0);
}

TEST(SimProcessLife, ReplacesAStaleLinkButNeverAFile)
{
    SimProcess first;
    const std::string stale = first.directory() + "/stale";
    std::filesystem::create_symlink("/dev/pts/does-not-exist", stale);
    SimProcess second({"--pty", stale});
    EXPECT_THAT(std::filesystem::read_symlink(stale).string(), StartsWith("/dev/pts/"));

    const std::string file = first.directory() + "/file";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // simulator meets the file. Reading it back afterwards shows that the refusal left the content
    // alone.
    std::ofstream(file) << "keep me";
    EXPECT_THROW(SimProcess({"--pty", file}), std::runtime_error);
    std::ifstream in(file);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "keep me");
}

TEST(SimProcessLife, BadStartUpInputStopsItWithoutAReadyLine)
{
    SimProcess helper;
    const std::string script = helper.directory() + "/script";
    // The comment and the set line are accepted in the next test, so it is the third line that
    // must make this script fail.
    std::ofstream(script) << "# trainer set-up\nset 30001 231\nflag 20 on\n";
    const std::vector<std::vector<std::string>> cases{{"--baud", "1234"},
                                                      {"--address", "0"},
                                                      {"--parity", "mark"},
                                                      {"--exec", "set 1 2"},
                                                      {"--fault", "crc 2"},
                                                      {"--script", script},
                                                      {"--script", "/nonexistent/vexo-script"},
                                                      {"--name", std::string(33, 'n')},
                                                      {"--frobnicate"}};
    for (const auto &args : cases)
        EXPECT_THROW(SimProcess{args}, std::runtime_error) << args[0];
}

TEST(SimProcessLife, ScriptAndExecPrepareTheBallastBeforeItIsReady)
{
    SimProcess helper;
    const std::string script = helper.directory() + "/script";
    std::ofstream(script) << "# trainer set-up\n\nset 30001 231\nname Trainer ballast\n";
    SimProcess sim({"--script", script, "--exec", "flag 3 on", "--no-jitter"});
    EXPECT_EQ(sim.command("get 30001"), "ok 231");
    // Flags are numbered from bit 0, so flag 3 reads as 1 << 3 = 8.
    EXPECT_EQ(sim.command("get ErrorsFlags"), "ok 8");
    EXPECT_THAT(sim.command("stats"), HasSubstr("requests=0"));
}

} // namespace
} // namespace Project2::Test

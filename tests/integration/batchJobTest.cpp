// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Work on many ballasts of one line against the simulated plant of twelve: a backup of each into
// one folder, a compare with one file naming who differs in what, a restore of one file to the
// ballasts chosen, a lamp time reset; a ballast that falls silent mid-batch, a batch cancelled
// half-way. Each report is checked against the ballasts' own logs of the writes they accepted:
// nothing reaches a ballast that was not chosen, no line setting is ever written.
#include "backup/SettingsFileReader.h"
#include "model/AccessCodes.h"
#include "model/RegisterMap.h"
#include "session/BatchBackup.h"
#include "session/BatchCompare.h"
#include "session/BatchLampReset.h"
#include "session/BatchRestore.h"
#include "tests/support/SimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace Project2::Test {
namespace {

using Outcome = BallastResult::Outcome;

std::vector<int> oneTo(int n)
{
    std::vector<int> v;
    for (int a = 1; a <= n; ++a)
        v.push_back(a);
    return v;
}

// The registers a ballast's log says were written, in order.
std::vector<std::pair<int, int>> writesOf(SimProcess &sim, int address)
{
    const std::string reply = sim.command("@" + std::to_string(address) + " writes");
    EXPECT_EQ(reply.rfind("ok", 0), 0u) << reply;
    std::istringstream in(reply.substr(2));
    std::vector<std::pair<int, int>> out;
    std::string w;
    int reg = 0;
    int value = 0;
    while (in >> w >> reg >> value)
        out.emplace_back(reg, value);
    return out;
}

int get(SimProcess &sim, int address, const std::string &what)
{
    const std::string reply = sim.command("@" + std::to_string(address) + " get " + what);
    EXPECT_EQ(reply.rfind("ok ", 0), 0u) << reply;
    return std::stoi(reply.substr(3));
}

class BatchJobTest : public ::testing::Test
{
protected:
    explicit BatchJobTest(SimLine line = SimLine::Pty)
        : sim(line, {"--plant"})
    {
        bus.SerialPort = sim.path();
        bus.ConnectionTimeout = 200;
        bus.Connect();
        folder = sim.directory() + "/backups";
        std::filesystem::create_directory(folder);
        EXPECT_EQ(sim.command("@all writelog on"), "ok");
    }

    // Every ballast's log; those not in `chosen` must be empty.
    void expectNothingWrittenOutside(const std::set<int> &chosen)
    {
        for (int a = 1; a <= 12; ++a) {
            const auto writes = writesOf(sim, a);
            if (!chosen.contains(a)) {
                EXPECT_TRUE(writes.empty()) << "ballast " << a << " was not chosen";
            }
            for (const auto &[reg, value] : writes)
                EXPECT_FALSE(reg >= DeviceModbusAddress.GetAddress() &&
                             reg <= DeviceModbusStopBits.GetAddress())
                    << "line setting " << reg << " written to ballast " << a;
        }
    }

    Backup::SettingsFile backupOf(int address)
    {
        const BatchReport report =
            BatchJob({address}, BackupAction(bus, {folder, {}, "test", "2027-01-03", {}})).run({});
        EXPECT_EQ(report.ballasts.at(0).outcome, Outcome::Done);
        const auto read = Backup::LoadSettingsFile(report.ballasts.at(0).path);
        EXPECT_TRUE(read.file) << (read.problem ? Backup::DescribeProblem(*read.problem) : "");
        return read.file.value_or(Backup::SettingsFile{});
    }

    SimProcess sim;
    VexoModbusClass bus;
    std::string folder;
};

TEST_F(BatchJobTest, BacksUpEveryBallastAndTheCompareNamesWhoDiffersInWhat)
{
    ASSERT_EQ(sim.command("@5 set NominalLampPower_Wt 321"), "ok");
    ASSERT_EQ(sim.command("@5 set HeatingLamp_Prc 44"), "ok");
    std::vector<BatchProgress> seen;
    const BatchReport backup =
        BatchJob(oneTo(12), BackupAction(bus, {folder, {}, "test", "2027-01-03", {}}))
            .run({}, [&](const BatchProgress &p, const BallastResult *) { seen.push_back(p); });
    ASSERT_EQ(backup.ballasts.size(), 12u);
    EXPECT_EQ(backup.count(Outcome::Done), 12u);
    EXPECT_EQ(seen.size(), 24u) << "before and after each ballast";
    EXPECT_EQ(seen.back().done, 12u);
    for (const BallastResult &r : backup.ballasts) {
        const std::string name = BackupFileName(r.address, r.deviceType, "2027-01-03");
        EXPECT_EQ(std::filesystem::path(r.path).filename(), name);
        EXPECT_TRUE(std::filesystem::exists(r.path)) << r.path;
    }
    EXPECT_EQ(std::filesystem::path(backup.ballasts[6].path).filename().string().substr(0, 4),
              "007_");
    expectNothingWrittenOutside({});

    const Backup::SettingsFile file = *Backup::LoadSettingsFile(backup.ballasts[0].path).file;
    const BatchReport compare = BatchJob(oneTo(12), CompareAction(bus, file)).run({});
    for (const BallastResult &r : compare.ballasts) {
        SCOPED_TRACE(r.address);
        if (r.address != 5) {
            EXPECT_EQ(r.outcome, Outcome::Done) << "equal but for the address";
            continue;
        }
        ASSERT_EQ(r.outcome, Outcome::Differs);
        std::set<std::string> names;
        for (const auto &d : r.differences)
            names.insert(d.setting->name);
        EXPECT_EQ(names, (std::set<std::string>{"NominalLampPower_Wt", "HeatingLamp_Prc"}));
    }
    expectNothingWrittenOutside({});
}

// The file's line settings differ from every ballast's (another address and rate): they are
// kept. Ballast 5 falls silent before its turn; 3 and 7 are restored all the same.
TEST_F(BatchJobTest, RestoresTheChosenBallastsOnlyKeepsTheirLineSettingsAndGoesOnPastASilentOne)
{
    Backup::SettingsFile file = backupOf(1);
    auto set = [&](const VexoDataClass &cell, std::uint16_t value) {
        for (const Backup::StoredSetting &s : Backup::Settings())
            if (s.cell == &cell)
                file.values[Backup::SettingIndex(s)] = value;
    };
    set(NominalLampPower_Wt, 275);
    set(HeatingLampTime_Sec, 33);
    set(DeviceModbusAddress, 99);
    set(DeviceModbusBaudRate, 0);
    ASSERT_EQ(writesOf(sim, 1).size(), 0u);
    ASSERT_EQ(sim.command("@5 silent on"), "ok");

    const BatchReport report = BatchJob({3, 5, 7}, RestoreAction(bus, {file, true})).run({});
    ASSERT_EQ(report.ballasts.size(), 3u);
    const BallastResult &silent = report.ballasts[1];
    EXPECT_EQ(silent.outcome, Outcome::Failed);
    EXPECT_EQ(silent.step, BallastResult::Step::Read);
    EXPECT_TRUE(silent.writes.empty());
    for (const BallastResult *r : {&report.ballasts[0], &report.ballasts[2]}) {
        SCOPED_TRACE(r->address);
        EXPECT_EQ(r->outcome, Outcome::Done);
        EXPECT_TRUE(r->saved);
        ASSERT_EQ(r->writes.size(), 2u);
        for (const auto &w : r->writes)
            EXPECT_EQ(w.outcome, Backup::WriteResult::Outcome::Took);
        EXPECT_EQ(get(sim, r->address, "NominalLampPower_Wt"), 275);
        EXPECT_EQ(get(sim, r->address, "HeatingLampTime_Sec"), 33);
        EXPECT_EQ(get(sim, r->address, "DeviceModbusAddress"), r->address);
        EXPECT_EQ(get(sim, r->address, "InputServiceLogin"), 0) << "its login given back";
        // The login, the two settings, the save, the logout: nothing else.
        const auto writes = writesOf(sim, r->address);
        ASSERT_EQ(writes.size(), 5u);
        EXPECT_EQ(writes[0].first, InputServiceLogin.GetAddress());
        EXPECT_EQ(writes[1], std::make_pair(int(NominalLampPower_Wt.GetAddress()), 275));
        EXPECT_EQ(writes[2], std::make_pair(int(HeatingLampTime_Sec.GetAddress()), 33));
        EXPECT_EQ(writes[3].first, CommandSaveSetting.GetAddress());
        EXPECT_EQ(writes[4], std::make_pair(int(InputServiceLogin.GetAddress()), 0));
    }
    expectNothingWrittenOutside({});
}

// A ballast that reports its save failed: the restore says so, with the state it reported, and
// the batch goes on to the next, which saves.
TEST_F(BatchJobTest, ASaveTheBallastReportsFailedIsNotTakenForSaved)
{
    Backup::SettingsFile file = backupOf(1);
    for (const Backup::StoredSetting &s : Backup::Settings())
        if (s.cell == &HeatingLampTime_Sec)
            file.values[Backup::SettingIndex(s)] = 34;
    ASSERT_EQ(sim.command("@3 fail-save next"), "ok");
    const BatchReport report = BatchJob({3, 4}, RestoreAction(bus, {file, true})).run({});
    const BallastResult &failed = report.ballasts.at(0);
    ASSERT_TRUE(failed.save);
    EXPECT_EQ(failed.save->end, SaveOutcome::End::NotStored);
    EXPECT_EQ(failed.save->state, 0xFFFF);
    EXPECT_FALSE(failed.saved);
    EXPECT_EQ(failed.outcome, Outcome::Failed);
    EXPECT_EQ(failed.step, BallastResult::Step::Save);
    EXPECT_EQ(failed.request.result, RequestOutcome::Result::Refused);
    EXPECT_NE(failed.request.detail.find("65535"), std::string::npos) << failed.request.detail;
    EXPECT_EQ(get(sim, 3, "InputServiceLogin"), 0) << "its login given back";
    const BallastResult &saved = report.ballasts.at(1);
    ASSERT_TRUE(saved.save);
    EXPECT_EQ(saved.save->end, SaveOutcome::End::Saved);
    EXPECT_EQ(saved.outcome, Outcome::Done);
}

// The ballast takes the save code but its answer comes back spoiled: the batch checks as after
// any save code and finds it saved, so the ballast is reported saved, not "not saved".
TEST_F(BatchJobTest, ASaveCodeWhoseAnswerIsLostIsCheckedAndFoundSaved)
{
    Backup::SettingsFile file = backupOf(3);
    for (const Backup::StoredSetting &s : Backup::Settings())
        if (s.cell == &HeatingLampTime_Sec) {
            std::uint16_t &value = file.values[Backup::SettingIndex(s)];
            value = value == 33 ? 34 : 33;
        }
    ASSERT_EQ(writesOf(sim, 3).size(), 0u);
    // Past the login and the one setting: the third write is the save code.
    ASSERT_EQ(sim.command("@3 fault echo next 1 skip 2").rfind("ok", 0), 0u);
    const BatchReport report = BatchJob({3}, RestoreAction(bus, {file, true})).run({});
    const BallastResult &r = report.ballasts.at(0);
    ASSERT_TRUE(r.save);
    EXPECT_FALSE(r.save->code.done());
    EXPECT_EQ(r.save->end, SaveOutcome::End::Saved);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.outcome, Outcome::Done);
    EXPECT_EQ(get(sim, 3, "CommandSaveSetting"), 0);
    // The code went out once: a save is never repeated by itself.
    const auto writes = writesOf(sim, 3);
    EXPECT_EQ(
        std::count_if(writes.begin(), writes.end(),
                      [](const auto &w) { return w.first == CommandSaveSetting.GetAddress(); }),
        1);
}

// Cancelled after the sixth ballast: the six are reset (their hours before in the report), the
// other six untouched and reported as not attempted.
TEST_F(BatchJobTest, LampResetCancelledHalfWayLeavesTheRestUntouched)
{
    std::stop_source stop;
    const BatchReport report =
        BatchJob(oneTo(12), LampResetAction(bus))
            .run(stop.get_token(), [&](const BatchProgress &p, const BallastResult *done) {
                if (done && p.done == 6)
                    stop.request_stop();
            });
    EXPECT_TRUE(report.cancelled);
    ASSERT_EQ(report.ballasts.size(), 12u);
    for (const BallastResult &r : report.ballasts) {
        SCOPED_TRACE(r.address);
        const int hours = r.address * 2711 % 12000;
        if (r.address <= 6) {
            EXPECT_EQ(r.outcome, Outcome::Done);
            ASSERT_TRUE(r.lampTimeBefore);
            EXPECT_EQ(r.lampTimeBefore->first, hours);
            EXPECT_EQ(r.lampTimeAfter, std::make_pair(std::uint16_t{0}, std::uint16_t{0}));
            EXPECT_EQ(get(sim, r.address, "LampResource_Hours"), 0);
            EXPECT_EQ(get(sim, r.address, "InputServiceLogin"), 0);
            const auto writes = writesOf(sim, r.address);
            ASSERT_EQ(writes.size(), 3u) << "login, reset, logout";
            EXPECT_EQ(writes[1].first, CommandResetLampResource.GetAddress());
        } else {
            EXPECT_EQ(r.outcome, Outcome::NotAttempted);
            EXPECT_EQ(get(sim, r.address, "LampResource_Hours"), hours);
            EXPECT_TRUE(writesOf(sim, r.address).empty());
        }
    }
}

// A ballast that refuses the super-service code is not reset and says why; a ballast found in
// service mode is given back service mode, not logged out.
TEST_F(BatchJobTest, ARefusedLoginResetsNothingAndAServiceLoginIsGivenBack)
{
    // Its third request is the login code (after the lamp time and the login read).
    ASSERT_EQ(sim.command("@2 fault exception next 1 skip 2 3"), "ok");
    ASSERT_EQ(sim.command("@3 set InputServiceLogin " + std::to_string(AccessCodes::Service)),
              "ok");
    const BatchReport report = BatchJob({2, 3}, LampResetAction(bus)).run({});
    const BallastResult &refused = report.ballasts[0];
    EXPECT_EQ(refused.outcome, Outcome::Failed);
    EXPECT_EQ(refused.step, BallastResult::Step::Login);
    EXPECT_EQ(refused.request.result, RequestOutcome::Result::Refused);
    EXPECT_EQ(get(sim, 2, "LampResource_Hours"), 2 * 2711);
    EXPECT_EQ(get(sim, 2, "InputServiceLogin"), 0);
    EXPECT_TRUE(writesOf(sim, 2).empty()) << "the refused code was not carried out";

    EXPECT_EQ(report.ballasts[1].outcome, Outcome::Done);
    EXPECT_EQ(get(sim, 3, "InputServiceLogin"), AccessCodes::Service);
    const auto writes = writesOf(sim, 3);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(),
              std::make_pair(int(InputServiceLogin.GetAddress()), int(AccessCodes::Service)));
    expectNothingWrittenOutside({});
}

// The same line behind a gateway, of either kind: each request still reaches only its ballast.
// The serial side's rate is the gateway's: one typed for the connection that differs from it
// keeps no ballast from saving.
class BatchBehindGatewayTest : public BatchJobTest, public ::testing::WithParamInterface<SimLine>
{
protected:
    BatchBehindGatewayTest()
        : BatchJobTest(GetParam())
    {}
};

TEST_P(BatchBehindGatewayTest, RestoreAndLampResetReachOnlyTheChosenBallasts)
{
    Backup::SettingsFile file = backupOf(1);
    for (const Backup::StoredSetting &s : Backup::Settings())
        if (s.cell == &HeatingLampTime_Sec)
            file.values[Backup::SettingIndex(s)] = 41;
    bus.Baudrate = 19200;
    const BatchReport restored = BatchJob({4, 9}, RestoreAction(bus, {file, true})).run({});
    EXPECT_EQ(restored.count(Outcome::Done), 2u);
    const BatchReport reset = BatchJob({9}, LampResetAction(bus)).run({});
    EXPECT_EQ(reset.count(Outcome::Done), 1u);
    EXPECT_EQ(get(sim, 4, "HeatingLampTime_Sec"), 41);
    EXPECT_EQ(get(sim, 9, "HeatingLampTime_Sec"), 41);
    EXPECT_EQ(get(sim, 9, "LampResource_Hours"), 0);
    EXPECT_EQ(get(sim, 4, "LampResource_Hours"), 4 * 2711 % 12000);
    EXPECT_EQ(writesOf(sim, 4).size(), 4u) << "login, the setting, the save, the logout";
    EXPECT_EQ(writesOf(sim, 9).size(), 7u) << "and login, reset, logout";
    expectNothingWrittenOutside({});
}

INSTANTIATE_TEST_SUITE_P(Gateways, BatchBehindGatewayTest,
                         ::testing::Values(SimLine::Tcp, SimLine::Mbap),
                         [](const auto &info) { return std::string(simLineName(info.param)); });

} // namespace
} // namespace Project2::Test

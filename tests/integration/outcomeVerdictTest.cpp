// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One answer, one verdict, whoever asked: every exception code, no answer, a spoiled answer and
// another slave's answer are judged alike (a line fault to try again, or the ballast's refusal to
// give up on) and named alike by the form's write in the exchange pass, a file restore, `vexo-cli
// write` and the agent's poll, each against the simulator's fault injector on its pty.
#include "agent/LinePoller.h"
#include "backup/RestoreRun.h"
#include "backup/SettingsCatalog.h"
#include "devlinkSimFixture.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildRun.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>

#include <mutex>
#include <optional>
#include <string>

namespace Project2::Test {
namespace {

using testing::HasSubstr;

enum class Verdict { Retry, Refusal };

struct VerdictCase
{
    const char *name;
    std::string fault; // the injector's kind, with its parameter
    Verdict verdict;
    const char *text; // how every consumer names what happened
};

void PrintTo(const VerdictCase &c, std::ostream *out)
{
    *out << c.name;
}

const VerdictCase Cases[] = {
    {"IllegalFunction01", "exception 1", Verdict::Refusal, "illegal function"},
    {"IllegalDataAddress02", "exception 2", Verdict::Refusal, "illegal data address"},
    {"IllegalDataValue03", "exception 3", Verdict::Refusal, "illegal data value"},
    {"SlaveDeviceFailure04", "exception 4", Verdict::Retry, "slave device failure"},
    {"Acknowledge05", "exception 5", Verdict::Retry, "acknowledge"},
    {"SlaveDeviceBusy06", "exception 6", Verdict::Retry, "slave device busy"},
    {"NegativeAcknowledge07", "exception 7", Verdict::Retry, "negative acknowledge"},
    {"MemoryParityError08", "exception 8", Verdict::Retry, "memory parity error"},
    {"Undefined09", "exception 9", Verdict::Retry, "non-standard exception code 0x09"},
    {"GatewayPathUnavailable0A", "exception 10", Verdict::Retry, "gateway path unavailable"},
    {"GatewayTargetFailed0B", "exception 11", Verdict::Retry,
     "gateway target device failed to respond"},
    {"Timeout", "drop", Verdict::Retry, "no answer from slave 100 within the response timeout"},
    {"CrcError", "crc", Verdict::Retry, "CRC error"},
    {"WrongAddress", "wrong-id", Verdict::Retry, "expected slave 100"},
};

// Wide enough that a pty held up by a loaded machine is not taken for a fault: a refusal must
// never turn into a timeout here.
constexpr int TimeoutMs = 1000;
constexpr int RestoreAttempts = 3;
const char *const Setting = "DeviceModbusAutoOffTimeIfDisconnected_Sec"; // taken in every level
constexpr std::uint16_t Value = 30;

class OutcomeVerdict : public testing::TestWithParam<VerdictCase>
{
protected:
    void SetUp() override { clearPendingCells(); }
    void TearDown() override { clearPendingCells(); }

    bool refusal() const { return GetParam().verdict == Verdict::Refusal; }

    // The fault on every request after the first `skip`, so that no retry of a consumer's gets
    // through.
    void arm(int skip)
    {
        const std::string kind = GetParam().fault.substr(0, GetParam().fault.find(' '));
        const std::string parameter = GetParam().fault.substr(kind.size());
        ASSERT_EQ(
            sim.command("fault " + kind + " next 99 skip " + std::to_string(skip) + parameter),
            "ok");
    }

    void connect(VexoModbusClass &link)
    {
        link.SerialPort = sim.path();
        link.UnitIdentifier = 100;
        link.ConnectionTimeout = TimeoutMs;
        link.NumberOfRetries = 0;
        link.Connect();
        link.bConnectStatus = true;
        link.bErrorStatus = false;
    }

    // Frames the ballast heard, whole or broken.
    int frames()
    {
        const std::string stats = sim.command("stats");
        const std::size_t at = stats.find("frames=");
        return std::stoi(stats.substr(at + 7));
    }

    SimProcess sim;
};

// Pending kept for the next pass, or let go with its message.
TEST_P(OutcomeVerdict, InTheFormsExchangePass)
{
    VexoModbusClass link;
    connect(link);
    VexoDataClass &cell = DeviceModbusAutoOffTimeIfDisconnected_Sec;
    cell.PutValue(Value);
    arm(0);
    link.WriteIfUpdate(cell);
    EXPECT_EQ(link.Status().code, StatusCode::WriteFailed);
    EXPECT_THAT(link.Status().detail, HasSubstr(GetParam().text));
    EXPECT_EQ(cell.IsPending(), !refusal());
}

// Tried again up to its attempts and then not written, or refused at the first answer.
TEST_P(OutcomeVerdict, InAFileRestore)
{
    VexoModbusClass link;
    connect(link);
    Backup::RestorePlan plan;
    plan.writes.push_back({Backup::FindSetting(Setting), std::nullopt, Value});
    Backup::RestoreOptions options;
    options.attempts = RestoreAttempts;
    const int before = frames();
    arm(0);
    const Backup::RestoreReport report = Backup::RunRestore(link.ballast(), plan, {}, options);
    const Backup::WriteResult &w = report.writes.at(0);
    EXPECT_EQ(w.outcome, refusal() ? Backup::WriteResult::Outcome::Refused
                                   : Backup::WriteResult::Outcome::NotWritten);
    EXPECT_THAT(w.detail, HasSubstr(GetParam().text));
    EXPECT_EQ(frames() - before, refusal() ? 1 : RestoreAttempts);
}

// Exit 4 (the line failed, worth another try) or 1 (refused), with the client's words.
TEST_P(OutcomeVerdict, InVexoCliWrite)
{
    arm(1); // the service level's read goes through
    const ChildResult run =
        runChild({cliProgram(), "--port", sim.path(), "--timeout", std::to_string(TimeoutMs),
                  "write", Setting, std::to_string(Value)},
                 std::chrono::seconds(60));
    EXPECT_EQ(run.status, refusal() ? 1 : 4) << run.output;
    const std::string said = "vexo-cli: write " + std::string(Setting) + ": ";
    if (refusal())
        EXPECT_THAT(run.output, HasSubstr(said + "the ballast refused: "));
    else
        EXPECT_THAT(run.output, testing::AnyOf(HasSubstr(said + "no answer from the ballast ("),
                                               HasSubstr(said + "failed on the line, worth")));
    EXPECT_THAT(run.output, HasSubstr(GetParam().text));
}

class FirstReading : public Agent::PollSink
{
public:
    void ballastPolled(const Agent::BallastReading &reading) override
    {
        std::lock_guard lock(mMutex);
        if (!mReading)
            mReading = reading;
    }
    void linePolled(const Agent::LineStats &) override {}
    std::optional<Agent::BallastReading> reading()
    {
        std::lock_guard lock(mMutex);
        return mReading;
    }

private:
    std::mutex mMutex;
    std::optional<Agent::BallastReading> mReading;
};

// Down either way (the agent reads again next poll), refused or through the line.
TEST_P(OutcomeVerdict, InTheAgentsPoll)
{
    arm(0);
    Agent::LineConfig config;
    config.name = "verdict";
    config.port = sim.path();
    config.addresses = {100};
    config.timeoutMs = TimeoutMs;
    FirstReading sink;
    {
        Agent::LinePoller poller(config, std::chrono::hours(1), sink);
        ASSERT_TRUE(
            waitUntil([&] { return sink.reading().has_value(); }, std::chrono::seconds(20)));
    }
    const Agent::BallastReading reading = *sink.reading();
    EXPECT_FALSE(reading.up);
    EXPECT_EQ(reading.refused, refusal());
    EXPECT_THAT(reading.failure, HasSubstr(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Answers, OutcomeVerdict, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<VerdictCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace Project2::Test

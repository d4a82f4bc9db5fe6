// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The recorder on the real exchange thread against the simulator: a lamp start, a mains dip and
// a flag are seen in the samples and the event log in the order they happened, and the recording
// of that run reads the same in Python's csv module.
#include "devlinkSimFixture.h"
#include "link/ExchangeLoop.h"
#include "link/ExchangePass.h"
#include "model/AccessCodes.h"
#include "record/CsvFormat.h"
#include "record/LinkRecorder.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildRun.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace Project2::Test {
namespace {

using namespace std::chrono_literals;
using Record::EventKind;
using Record::S;

class RecorderOnSim : public LinkToSim
{
protected:
    RecorderOnSim()
        : LinkToSim({"--speed", "10", "--name", "VEXO-SIM", "--firmware", "sim 1.0"})
    {}

    void SetUp() override
    {
        LinkToSim::SetUp();
        command("jitter off");
        link.SetPassObserver(&hook);
        loop.start();
    }
    void TearDown() override
    {
        loop.stop();
        link.SetPassObserver(nullptr);
        LinkToSim::TearDown();
    }

    std::uint16_t lastValue(S series)
    {
        return recorder.read([&](const Record::SampleRing &ring, const auto &, const auto &) {
            for (std::size_t i = ring.size(); i-- > 0;)
                if (ring.status(i) == Record::SampleStatus::Ok)
                    return ring.raw(Record::index(series), i);
            return std::uint16_t{0xFFFF};
        });
    }
    bool stateIs(std::uint16_t code) { return lastValue(S::SystemState) == code; }

    std::vector<Record::Event> events()
    {
        return recorder.read([](const auto &, const Record::Recorder::EventLog &log, const auto &) {
            return std::vector<Record::Event>(log.events.begin(), log.events.end());
        });
    }

    Record::Recorder recorder;
    Record::LinkRecorder hook{recorder, "vexo-control test"};
    ExchangeLoop loop{link};
};

// Where `kind` (with `code`, and `newValue` when given) first appears in the log at or after
// `from`; the log's size when it does not.
std::size_t find(const std::vector<Record::Event> &log, std::size_t from, EventKind kind,
                 std::uint16_t code = 0, std::optional<std::int32_t> newValue = {})
{
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].kind == kind && log[i].code == code &&
            (!newValue || log[i].newValue == newValue))
            return i;
    return log.size();
}

// Pass by pass, without the exchange thread: one failed pass between good ones is a gap in the
// chart and no loss in the log; two in a row are one loss, told from the first, and one return.
class RecorderPassByPass : public LinkToSim
{
protected:
    explicit RecorderPassByPass(std::vector<std::string> simArgs = {})
        : LinkToSim(std::move(simArgs))
    {}
    void SetUp() override
    {
        LinkToSim::SetUp();
        link.SetPassObserver(&hook);
    }
    void TearDown() override
    {
        link.SetPassObserver(nullptr);
        LinkToSim::TearDown();
    }
    // The passes' outcomes, from the samples: 'o' good, 'g' gap.
    std::string passes()
    {
        return recorder.read([](const Record::SampleRing &ring, const auto &, const auto &) {
            std::string kept;
            for (std::size_t i = 0; i < ring.size(); ++i)
                kept += ring.status(i) == Record::SampleStatus::Ok ? 'o' : 'g';
            return kept;
        });
    }
    std::vector<EventKind> linkEvents()
    {
        return recorder.read([](const auto &, const Record::Recorder::EventLog &log, const auto &) {
            std::vector<EventKind> kinds;
            for (const Record::Event &e : log.events)
                if (e.kind == EventKind::LinkLost || e.kind == EventKind::LinkBack)
                    kinds.push_back(e.kind);
            return kinds;
        });
    }
    void passWhile(bool silent)
    {
        command(silent ? "silent on" : "silent off");
        RunExchangePass(link);
    }

    Record::Recorder recorder;
    // The engineer named the second ballast of the line.
    Record::LinkRecorder hook{
        recorder, "vexo-control test", {}, [](const std::string &, int address) {
            return address == 101 ? std::string("Реактор 1, лампа 3") : std::string();
        }};
};

TEST_F(RecorderPassByPass, OneFailedPassIsAGapTwoInARowAreALoss)
{
    for (const bool silent : {false, true, false, true, true, false})
        passWhile(silent);
    EXPECT_EQ(passes(), "ogoggo");
    EXPECT_EQ(linkEvents(), (std::vector<EventKind>{EventKind::LinkLost, EventKind::LinkBack}));
    const auto lostAt = recorder.read([](const auto &ring, const auto &log, const auto &) {
        for (const Record::Event &e : log.events)
            if (e.kind == EventKind::LinkLost)
                return std::make_pair(e.timeMs, ring.timeMs(3));
        return std::make_pair(std::int64_t{-1}, std::int64_t{0});
    });
    EXPECT_EQ(lostAt.first, lostAt.second) << "the loss is told from its first failed pass";
}

// A recording belongs to one ballast: turning to another address on the same line begins a new
// session, whose header and first event name that address, and whose header names the ballast
// as the engineer does.
class RecorderTwoBallasts : public RecorderPassByPass
{
protected:
    RecorderTwoBallasts()
        : RecorderPassByPass({"--address", "100-101"})
    {}
};

TEST_F(RecorderTwoBallasts, AnotherAddressBeginsAnotherSession)
{
    RunExchangePass(link);
    RunExchangePass(link);
    link.UnitIdentifier = 101;
    link.bDeviceNameIsRead = false;
    link.bDeviceSoftVersionIsRead = false;
    RunExchangePass(link);
    recorder.read([](const Record::SampleRing &ring, const auto &log, const auto &sessions) {
        ASSERT_EQ(sessions.size(), 2u);
        EXPECT_EQ(sessions[0].info.address, 100);
        EXPECT_TRUE(sessions[0].ended);
        EXPECT_EQ(sessions[1].info.address, 101);
        EXPECT_EQ(sessions[0].info.name, "");
        EXPECT_EQ(sessions[1].info.name, "Реактор 1, лампа 3");
        EXPECT_EQ(ring.status(2), Record::SampleStatus::Closed);
        EXPECT_EQ(ring.status(3), Record::SampleStatus::Ok);
        std::vector<int> connectedTo;
        for (const Record::Event &e : log.events)
            if (e.kind == EventKind::Connected)
                connectedTo.push_back(e.code);
        EXPECT_EQ(connectedTo, (std::vector<int>{100, 101}));
    });
}

TEST_F(RecorderOnSim, ALampStartADipAndAFlagAreInTheSamplesAndTheLogInOrder)
{
    // The ballast switches its lamp on after power-up; wait until it runs, then switch it off
    // and on again as the user does, dip the mains and raise a flag.
    ASSERT_TRUE(waitUntil([&] { return stateIs(7); }, 20s));
    OnLineSwitchOnOff.PutValue(0);
    ASSERT_TRUE(waitUntil([&] { return stateIs(1); }, 10s));
    OnLineSwitchOnOff.PutValue(1);
    ASSERT_TRUE(waitUntil([&] { return stateIs(7); }, 20s));
    command("set 30001 150");
    ASSERT_TRUE(waitUntil([&] { return stateIs(0); }, 10s));
    command("release 30001");
    command("flag 10 on");
    ASSERT_TRUE(waitUntil([&] { return lastValue(S::ErrorsFlags) & (1u << 10); }, 10s));
    loop.stop(); // what follows compares a still picture

    const auto log = events();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().kind, EventKind::Connected);
    EXPECT_EQ(log.front().text, sim.path());
    const std::size_t off = find(log, 0, EventKind::Write, 40001, 0);
    const std::size_t stopped = find(log, off, EventKind::State, 0, 1);
    const std::size_t on = find(log, stopped, EventKind::Write, 40001, 1);
    // Ignition and the discharge hold may be shorter than a pass at this speed; heating is not.
    const std::size_t heating = find(log, on, EventKind::State, 0, 4);
    const std::size_t running = find(log, heating, EventKind::State, 0, 7);
    const std::size_t dip = find(log, running, EventKind::State, 0, 0);
    const std::size_t lowMains = find(log, running, EventKind::FlagSet, 0);
    const std::size_t lowMainsGone = find(log, lowMains, EventKind::FlagCleared, 0);
    const std::size_t flag10 = find(log, lowMainsGone, EventKind::FlagSet, 10);
    for (const std::size_t at : {off, stopped, on, heating, running, dip, lowMains, flag10})
        EXPECT_LT(at, log.size());
    EXPECT_EQ(log[off].oldValue, 1);
    EXPECT_EQ(log[on].oldValue, 0);
    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_LE(log[i - 1].timeMs, log[i].timeMs) << "event " << i;

    // The samples tell the same: a lamp current only while it runs, the dip's voltage.
    recorder.read([&](const Record::SampleRing &ring, const auto &, const auto &sessions) {
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_EQ(sessions[0].info.device, "VEXO-SIM");
        EXPECT_EQ(sessions[0].info.firmware, "sim 1.0");
        bool sawDip = false, sawCurrentWhileRunning = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            // A pass may fail on a loaded machine (a gap); the good ones tell the story.
            if (ring.status(i) != Record::SampleStatus::Ok)
                continue;
            const auto state = ring.raw(Record::index(S::SystemState), i);
            const auto current = ring.raw(Record::index(S::LampCurrent_mA), i);
            if (state == 1) {
                EXPECT_EQ(current, 0) << "no current with the lamp off, sample " << i;
            }
            sawCurrentWhileRunning |= state == 7 && current > 0;
            sawDip |= ring.raw(Record::index(S::ACVoltage_V), i) == 150;
            if (i > 0) {
                EXPECT_LT(ring.timeMs(i - 1), ring.timeMs(i));
            }
        }
        EXPECT_TRUE(sawDip);
        EXPECT_TRUE(sawCurrentWhileRunning);
    });

    // The recording of this run, read by Python's csv module.
    std::string error;
    const std::string path = sim.directory() + "/run.csv";
    ASSERT_TRUE(Record::Csv::writeRecording(path, recorder, 0,
                                            std::numeric_limits<std::int64_t>::max(), error))
        << error;
    const ChildResult python =
        runChild({"/usr/bin/python3", sourcePath("tests/integration/record_csv_check.py"), path},
                 std::chrono::seconds(30));
    ASSERT_EQ(python.status, 0) << python.output;
    const std::string &json = python.output;
    EXPECT_THAT(json, testing::HasSubstr("\"format\": \"VEXO-RECORDING,1\""));
    EXPECT_THAT(json, testing::HasSubstr(
                          "\"columns\": [\"time_utc\", \"ms\", \"status\", \"ACVoltage_V\""));
    EXPECT_THAT(json, testing::HasSubstr("\"CommandSaveSetting\", \"event\", \"code\", \"old\", "
                                         "\"new\", \"text\"]"));
    // Every good row's state, voltage and current, in order, as the ring has them.
    std::ostringstream states, voltages, currents;
    recorder.read([&](const Record::SampleRing &ring, const auto &, const auto &) {
        const char *sep = "";
        for (std::size_t i = 0; i < ring.size(); ++i) {
            if (ring.status(i) != Record::SampleStatus::Ok)
                continue;
            states << sep << ring.raw(Record::index(S::SystemState), i);
            voltages << sep << ring.raw(Record::index(S::ACVoltage_V), i);
            currents << sep << ring.raw(Record::index(S::LampCurrent_mA), i);
            sep = ", ";
        }
    });
    EXPECT_THAT(json, testing::HasSubstr("\"states\": [" + states.str() + "]"));
    EXPECT_THAT(json, testing::HasSubstr("\"voltages\": [" + voltages.str() + "]"));
    EXPECT_THAT(json, testing::HasSubstr("\"current_mA\": [" + currents.str() + "]"));
    EXPECT_THAT(json, testing::HasSubstr("[\"write\", \"40001\", \"1\", \"0\"]"));
    EXPECT_THAT(json, testing::HasSubstr("[\"flag-set\", \"10\", \"\", \"\"]"));
}

// A recording is handed to others: after a service login, a save and a reset it says what was
// done, and none of the access codes appears in it, in any column or text.
TEST_F(RecorderOnSim, ARecordingSaysWhatTheAccessCodesMeantAndHoldsNoneOfThem)
{
    ASSERT_TRUE(waitUntil([&] { return lastValue(S::SystemState) != 0xFFFF; }));
    InputServiceLogin.PutValue(AccessCodes::Service);
    ASSERT_TRUE(waitUntil([&] { return lastValue(S::InputServiceLogin) == 1; }, 10s));
    CommandResetLampResource.PutValue(AccessCodes::ResetLampResource);
    ASSERT_TRUE(waitUntil([&] {
        const auto log = events();
        return find(log, 0, EventKind::Write, 40016) < log.size();
    }));
    CommandSaveSetting.PutValue(AccessCodes::Save);
    link.WriteIfUpdate(CommandSaveSetting);
    // The save may end within a pass: done when the write is logged and the ballast reads saved.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto log = events();
            return find(log, 0, EventKind::Write, 40015) < log.size() &&
                   lastValue(S::CommandSaveSetting) == 0;
        },
        20s));
    InputServiceLogin.PutValue(0);
    ASSERT_TRUE(waitUntil([&] { return lastValue(S::InputServiceLogin) == 0; }, 10s));
    loop.stop();

    std::string error;
    const std::string path = sim.directory() + "/service.csv";
    ASSERT_TRUE(Record::Csv::writeRecording(path, recorder, 0,
                                            std::numeric_limits<std::int64_t>::max(), error))
        << error;
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, testing::HasSubstr(",write,40014,,,вход: нет → вход: сервисный"));
    EXPECT_THAT(text, testing::HasSubstr(",write,40015,,,"));
    EXPECT_THAT(text, testing::HasSubstr("→ команда: сохранить"));
    EXPECT_THAT(text, testing::HasSubstr("команда: нет → команда: сбросить ресурс лампы"));
    EXPECT_THAT(text, testing::HasSubstr(",write,40014,,,вход: сервисный → вход: нет"));

    // Every field but the two times, split further at spaces, against each code in decimal and
    // hexadecimal.
    std::vector<std::string> codes;
    for (const std::uint16_t code :
         {AccessCodes::Service, AccessCodes::SuperService, AccessCodes::Save,
          AccessCodes::ResetLampResource, AccessCodes::ResetMaxPoints}) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", code);
        codes.push_back(std::to_string(code));
        codes.push_back(hex);
        std::snprintf(hex, sizeof hex, "%04x", code);
        codes.push_back(hex);
    }
    std::istringstream lines(text);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        const auto fields = Record::Csv::splitRow(line);
        ASSERT_TRUE(fields) << line;
        const bool row = line.size() > 24 && line[4] == '-' && line[23] == 'Z';
        for (std::size_t f = row ? 2 : 0; f < fields->size(); ++f) {
            std::istringstream words((*fields)[f]);
            for (std::string word; words >> word;)
                for (const std::string &code : codes)
                    EXPECT_NE(word, code) << "line: " << line;
        }
        rows += row;
    }
    EXPECT_GT(rows, 10);
}

TEST_F(RecorderOnSim, ASilentBallastIsAGapWithOneLossAndOneReturn)
{
    ASSERT_TRUE(waitUntil([&] { return lastValue(S::SystemState) != 0xFFFF; }));
    command("silent on");
    // Three failed passes in a row.
    ASSERT_TRUE(waitUntil(
        [&] {
            return recorder.read([](const Record::SampleRing &ring, const auto &, const auto &) {
                const std::size_t n = ring.size();
                return n >= 3 && ring.status(n - 1) == Record::SampleStatus::Gap &&
                       ring.status(n - 3) == Record::SampleStatus::Gap;
            });
        },
        10s));
    command("silent off");
    const auto good = recorder.read(
        [](const Record::SampleRing &ring, const auto &, const auto &) { return ring.size(); });
    ASSERT_TRUE(waitUntil(
        [&] {
            return recorder.read([&](const Record::SampleRing &ring, const auto &, const auto &) {
                return ring.size() > good &&
                       ring.status(ring.size() - 1) == Record::SampleStatus::Ok;
            });
        },
        10s));
    const auto log = events();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const auto &e) { return e.kind == EventKind::LinkLost; }),
              1);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const auto &e) { return e.kind == EventKind::LinkBack; }),
              1);
    const std::size_t lost = find(log, 0, EventKind::LinkLost);
    EXPECT_LT(lost, find(log, 0, EventKind::LinkBack));
    // Without the window's words the event names the failed read by its code.
    EXPECT_THAT(log[lost].text, testing::HasSubstr("registers-not-read"));

    // The port closed by the user ends the session with a closing row.
    loop.stop();
    link.Disconnect();
    loop.start();
    ASSERT_TRUE(waitUntil([&] { return !recorder.inSession(); }));
    recorder.read([](const Record::SampleRing &ring, const auto &log, const auto &) {
        EXPECT_EQ(ring.status(ring.size() - 1), Record::SampleStatus::Closed);
        EXPECT_EQ(log.events.back().kind, EventKind::Disconnected);
    });
}

} // namespace
} // namespace Project2::Test

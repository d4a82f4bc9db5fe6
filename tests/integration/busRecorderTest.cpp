// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A recording of every ballast on the line, fed by the round-robin reader against twelve
// simulated ballasts: each ballast's own values in its own recording, and a ballast that falls
// silent a gap in its line while the others go on.
#include "session/BusRecorder.h"
#include "link/VexoModbusClass.h"
#include "record/Thinning.h"
#include "tests/support/SimProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace Project2::Test {
namespace {

using Record::S;
using Record::SampleStatus;

// Describes the line only. Address and device stay unset here, and the first test checks that each
// recording carries its own.
Record::SessionInfo lineInfo(const std::string &port)
{
    Record::SessionInfo info;
    info.tool = "bus recorder test";
    info.port = port;
    info.baudrate = 115200;
    return info;
}

// The whole chain for a test: simulator, client, poller and recorder. Each turn of the poller
// reaches the recorder through the observer, so a test only has to run rounds and then read the
// recordings.
struct Plant
{
    Plant()
        : sim({"--address", "1-12", "--line-timing", "--baud", "115200", "--no-jitter"})
    {
        // The values are set before the first round, so the first sample already carries them.
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        for (int a = 1; a <= 12; ++a) {
            const std::string at = "@" + std::to_string(a) + " ";
            EXPECT_EQ(sim.command(at + "set 30001 " + std::to_string(200 + a)), "ok");
            EXPECT_EQ(sim.command(at + "set LampResource_Hours " + std::to_string(1000 * a)), "ok");
        }
        EXPECT_EQ(sim.command("@3 name VEXO-THREE"), "ok");
        line.SerialPort = sim.path();
        line.Baudrate = 115200;
        line.ConnectionTimeout = 200;
        line.Connect();
        BusPoller::Options options;
        options.timeoutMs = 200;
        std::vector<int> addresses;
        for (int a = 1; a <= 12; ++a)
            addresses.push_back(a);
        poller = std::make_unique<BusPoller>(line, addresses, options);
        // The observer holds this, so a Plant has to stay where it was built. It is set before any
        // round, so no turn goes unrecorded.
        poller->setTurnObserver([this](const PolledBallast &b) { recorder.recordTurn(b); });
    }

    // Copies the statuses out within the read callback, so the test can examine them afterwards
    // without touching the ring, which may still be growing.
    std::vector<SampleStatus> statuses(int address)
    {
        return recorder.recorder(address)->read([](const auto &ring, const auto &, const auto &) {
            std::vector<SampleStatus> out;
            for (std::size_t i = 0; i < ring.size(); ++i)
                out.push_back(ring.status(i));
            return out;
        });
    }

    // Members are built in this order and destroyed in reverse. The recorder's initializer needs
    // sim.path(), so sim comes before it; the poller comes last, so it is gone before the recorder
    // its observer calls and the line it reads from.
    SimProcess sim;
    VexoModbusClass line;
    BusRecorder recorder{lineInfo(sim.path())};
    std::unique_ptr<BusPoller> poller;
};

TEST(BusRecorder, EachBallastsValuesGoIntoItsOwnRecording)
{
    Plant plant;
    for (int r = 0; r < 3; ++r)
        plant.poller->round();
    const auto recordings = plant.recorder.recordings();
    ASSERT_EQ(recordings.size(), 12u);
    for (const auto &[address, recorder] : recordings) {
        SCOPED_TRACE(address);
        recorder->read([&](const Record::SampleRing &ring, const auto &, const auto &sessions) {
            // Within the lambda a failed ASSERT leaves only the lambda: the remaining ballasts are
            // still checked.
            ASSERT_EQ(ring.size(), 3u);
            for (std::size_t i = 0; i < ring.size(); ++i) {
                EXPECT_EQ(ring.status(i), SampleStatus::Ok);
                // raw() takes the series first and the sample second.
                EXPECT_EQ(ring.raw(Record::index(S::ACVoltage_V), i), 200 + address);
                EXPECT_EQ(ring.raw(*Record::seriesByName("LampResource_Hours"), i), 1000 * address);
            }
            EXPECT_LT(ring.timeMs(0), ring.timeMs(2));
            ASSERT_EQ(sessions.size(), 1u);
            EXPECT_EQ(sessions[0].info.address, address);
            EXPECT_EQ(sessions[0].info.port, plant.sim.path());
            EXPECT_FALSE(sessions[0].info.device.empty());
        });
    }
    plant.recorder.recorder(3)->read([](const auto &, const auto &, const auto &sessions) {
        EXPECT_EQ(sessions[0].info.device, "VEXO-THREE");
    });
    // DischargeFrequency_kHz lies outside the compact block that the poller reads, so it must not
    // be offered as a recorded series; the lamp current lies within it.
    EXPECT_FALSE(BusRecorder::compactSeries(Record::index(S::DischargeFrequency_kHz)));
    EXPECT_TRUE(BusRecorder::compactSeries(Record::index(S::LampCurrent_mA)));
}

TEST(BusRecorder, ASilentBallastIsAGapInItsLineAndTheOthersGoOn)
{
    Plant plant;
    // Two good rounds come first, so that the recording opens with Ok samples and the break in the
    // chart has something before it.
    for (int r = 0; r < 2; ++r)
        plant.poller->round();
    ASSERT_EQ(plant.sim.command("@7 silent on"), "ok");
    for (int r = 0; r < 6; ++r)
        plant.poller->round();
    ASSERT_EQ(plant.sim.command("@7 silent off"), "ok");
    // After 6 silent rounds its back-off is 4 rounds at most.
    for (int r = 0; r <= 4 && plant.poller->ballasts()[6].lost; ++r)
        plant.poller->round();
    // One more round after the ballast is back, so its line goes on past the first answer.
    plant.poller->round();

    const auto seven = plant.statuses(7);
    // Two samples before the silence, at least two gaps, the answer that brought it back and the
    // round after it make 6.
    ASSERT_GE(seven.size(), 6u);
    EXPECT_EQ(seven.front(), SampleStatus::Ok);
    EXPECT_EQ(seven.back(), SampleStatus::Ok) << "back once it answers";
    const auto gaps = std::count(seven.begin(), seven.end(), SampleStatus::Gap);
    EXPECT_GE(gaps, 2) << "one gap for each turn it was asked and was silent";
    // Six gaps would mean that it was asked in each of the six silent rounds.
    EXPECT_LT(gaps, 6) << "while lost it is asked less often, and a skipped turn is no sample";
    for (int a : {1, 6, 8, 12}) {
        const auto other = plant.statuses(a);
        EXPECT_EQ(std::count(other.begin(), other.end(), SampleStatus::Gap), 0) << a;
        // The others have a sample for every round, so their recordings are as long as that of
        // ballast 1 however many turns ballast 7 skipped.
        EXPECT_EQ(other.size(), plant.statuses(1).size()) << a << " kept the pace";
    }

    // The chart of its lamp current breaks at the silence, and goes on after it.
    const auto points = plant.recorder.recorder(7)->read(
        [](const Record::SampleRing &ring, const auto &, const auto &) {
            return Record::thin(ring, Record::index(S::LampCurrent_mA), ring.timeMs(0),
                                ring.timeMs(ring.size() - 1), 1000);
        });
    // A break is a point whose y is NaN. NaN is not equal to itself, so a search by value would
    // find nothing and isnan is needed.
    const auto nan = std::find_if(points.begin(), points.end(),
                                  [](const Record::Point &p) { return std::isnan(p.y); });
    ASSERT_NE(nan, points.end());
    EXPECT_NE(nan, points.begin());
    EXPECT_FALSE(std::isnan(points.back().y));
}

TEST(BusRecorder, ChartsReadTheRecordingsWhileTheRoundsGoOn)
{
    Plant plant;
    // Declared after plant, so it is destroyed first: its destructor requests the stop and joins,
    // and the rounds have ended before the poller and recorder go.
    std::jthread rounds([&](std::stop_token stop) { plant.poller->run(stop); });
    const auto enough = [&] {
        const auto recordings = plant.recorder.recordings();
        // Until all twelve recordings exist the minimum starts at 0 and stays there; after that it
        // starts at the largest value, so that the shortest recording decides.
        std::size_t least = recordings.size() == 12 ? SIZE_MAX : 0;
        for (const auto &r : recordings)
            least = std::min(least, r.recorder->read([](const Record::SampleRing &ring,
                                                        const auto &, const auto &) {
                // The window from 0 to half the largest time takes in all samples. Thinning runs
                // in the same read as the size check, so both see the same ring while the rounds
                // add to it.
                const auto points =
                    Record::thin(ring, Record::index(S::ACVoltage_V), 0, INT64_MAX / 2, 100);
                // More points than samples counts as 0, which keeps enough() false and so fails
                // the test at the deadline.
                return points.size() <= ring.size() ? ring.size() : 0;
            }));
        return least >= 5;
    };
    // The wait ends as soon as each ballast has 5 samples; the 30 seconds only bound a run that
    // never gets there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!enough() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(enough());
}

} // namespace
} // namespace Project2::Test

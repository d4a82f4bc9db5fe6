// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/Recorder.h"
#include "record/Thinning.h"
#include "tests/unit/recordTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Project2::Record {
namespace {

using Test::ManualClock;
using Test::sampleAt;
using Test::TempDir;

// Checks the sample ring, the event log, the sessions and the thinned chart data on small inputs
// whose results can be worked out by hand. Samples come from sampleAt, which puts fill + k into
// series k, so a raw value tells both which sample and which series it came from. Times are
// offsets from ManualClock::Epoch. The recorder's state is looked at through the callback given to
// read, while the ring and the thinning functions are called directly.
TEST(RecordRing, KeepsTheLastCapacitySamplesInOrderAcrossTheWrap)
{
    // Twelve samples into room for five leave numbers 7 to 11, so index 0 is sequence 12 - 5 = 7,
    // taken 700 ms after the epoch.
    SampleRing ring(5);
    for (int i = 0; i < 12; ++i)
        ring.append(sampleAt(i * 100, SampleStatus::Ok, static_cast<std::uint16_t>(i)));
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.totalAppended(), 12u);
    EXPECT_EQ(ring.firstSequence(), 7u);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        EXPECT_EQ(ring.timeMs(i), ManualClock::Epoch + static_cast<std::int64_t>(700 + 100 * i));
        EXPECT_EQ(ring.raw(0, i), 7 + i) << "series 0 of sample " << i;
        EXPECT_EQ(ring.raw(5, i), 7 + i + 5);
    }
    // Binary search over the wrapped storage: exact hits, between samples, both ends.
    EXPECT_EQ(ring.lowerBound(ManualClock::Epoch + 900), 2u);
    // The kept times are 700, 800, 900, 1000 and 1100, so 850 gives the first one not before it,
    // index 2; a time past the end gives size().
    EXPECT_EQ(ring.lowerBound(ManualClock::Epoch + 850), 2u);
    EXPECT_EQ(ring.lowerBound(ManualClock::Epoch), 0u);
    EXPECT_EQ(ring.lowerBound(ManualClock::Epoch + 5000), 5u);
    EXPECT_EQ(ring.sample(4).values[3], 11 + 3);
}

TEST(RecordRing, AGapOrAClosedPortIsNoValueNeverAZero)
{
    SampleRing ring(8);
    ring.append(sampleAt(0, SampleStatus::Ok, 0));
    // With the default fill this sample still carries k in series k, so NaN has to come from the
    // status and not from the registers.
    ring.append(sampleAt(100, SampleStatus::Gap));
    ring.append(sampleAt(200, SampleStatus::Closed));
    EXPECT_EQ(ring.value(0, 0), 0.0); // a real zero reading stays a zero
    for (std::size_t series = 0; series < SeriesCount; ++series) {
        EXPECT_TRUE(std::isnan(ring.value(series, 1)));
        EXPECT_TRUE(std::isnan(ring.value(series, 2)));
    }
    EXPECT_EQ(ring.status(1), SampleStatus::Gap);
}

TEST(RecordRing, TemperatureIsSignedAndOtherValuesAreNot)
{
    SampleRing ring(2);
    Sample s = sampleAt(0, SampleStatus::Ok);
    // 0xFFFB is 65531 unsigned; read as a signed 16-bit number it is 65531 - 65536 = -5.
    s.values[index(S::Temperature_Deg)] = 0xFFFB;
    s.values[index(S::ACVoltage_V)] = 0xFFFB;
    ring.append(s);
    EXPECT_EQ(ring.value(index(S::Temperature_Deg), 0), -5.0);
    EXPECT_EQ(ring.value(index(S::ACVoltage_V), 0), 65531.0);
}

TEST(RecordRing, AnEightHourRingTakesRoomOnlyForWhatCame)
{
    SampleRing ring(Recorder::DefaultCapacity);
    // The head of one chunk as it comes, nothing yet for the 8 hours it may come to hold.
    EXPECT_LT(ring.memoryBytes(), 64u * 1024);
}

TEST(RecordEvents, TheLogKeepsItsLastEventsAndCountsTheDropped)
{
    // The clock's lambda holds a pointer to this object, so it is declared before the recorder and
    // outlives it; moving ms later changes the stamps of later events.
    ManualClock time;
    Recorder recorder(4, 3, time.clock());
    for (int i = 0; i < 5; ++i) {
        time.ms = i;
        recorder.addEvent(EventKind::Note, static_cast<std::uint16_t>(i));
    }
    recorder.read([](const SampleRing &, const Recorder::EventLog &log, const auto &) {
        // ASSERT leaves only the lambda, which is enough to keep front() and back() off an empty
        // log. Codes 0 and 1 were dropped, so the first one kept has sequence 2.
        ASSERT_EQ(log.events.size(), 3u);
        EXPECT_EQ(log.firstSequence, 2u);
        EXPECT_EQ(log.events.front().code, 2);
        EXPECT_EQ(log.events.back().timeMs, ManualClock::Epoch + 4);
    });
}

TEST(RecordEvents, SessionsBeginAndEndWithTheirFirstSampleAndEvent)
{
    ManualClock time;
    Recorder recorder(16, 16, time.clock());
    EXPECT_FALSE(recorder.inSession());
    // One sample and one event before the session take sequence 0 in each store, so the session
    // has to start at 1 in both.
    recorder.append(sampleAt(0, SampleStatus::Ok));
    recorder.addEvent(EventKind::Note);
    recorder.beginSession({});
    EXPECT_TRUE(recorder.inSession());
    recorder.setSessionIdentity("VEXO-T", "1.0");
    recorder.endSession();
    EXPECT_FALSE(recorder.inSession());
    recorder.read([](const SampleRing &, const Recorder::EventLog &, const auto &sessions) {
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_EQ(sessions[0].firstSample, 1u);
        EXPECT_EQ(sessions[0].firstEvent, 1u);
        EXPECT_EQ(sessions[0].info.device, "VEXO-T");
        EXPECT_TRUE(sessions[0].ended);
    });
}

} // namespace
} // namespace Project2::Record

namespace Project2::Record {
namespace {

using Test::ManualClock;
using Test::sampleAt;

TEST(RecordThinning, FewPointsPerPixelYetEverySpikeAndGapShows)
{
    SampleRing ring(20'000);
    for (int i = 0; i < 10'000; ++i) {
        Sample s = sampleAt(i * 100, i == 5000 ? SampleStatus::Gap : SampleStatus::Ok);
        // Only one sample of 10,000 carries 400, and a column covers about 100 of them, so plain
        // averaging or skipping would lose it.
        s.values[0] = i == 7777 ? 400 : 230; // a one-pass spike
        ring.append(s);
    }
    const std::int64_t from = ManualClock::Epoch;
    const std::int64_t to = from + 999'900;
    const auto points = thin(ring, 0, from, to, 100);
    EXPECT_LE(points.size(), 4u * 100 + 4);
    EXPECT_EQ(
        std::count_if(points.begin(), points.end(), [](const Point &p) { return p.y == 400; }), 1);
    EXPECT_EQ(
        std::count_if(points.begin(), points.end(), [](const Point &p) { return std::isnan(p.y); }),
        1);
    // Comparing with < lets neighbouring points share an x, but none may step back in time.
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                               [](const Point &a, const Point &b) { return a.x < b.x; }));
    EXPECT_DOUBLE_EQ(points.front().x, from / 1000.0);
    EXPECT_DOUBLE_EQ(points.back().x, to / 1000.0);
}

TEST(RecordThinning, StatesBecomeStretchesWithGapsBetween)
{
    SampleRing ring(16);
    const auto add = [&](int ms, SampleStatus status, std::uint16_t state) {
        Sample s = sampleAt(ms, status);
        s.values[index(S::SystemState)] = state;
        ring.append(s);
    };
    add(0, SampleStatus::Ok, 4);
    add(100, SampleStatus::Ok, 4);
    add(200, SampleStatus::Ok, 7);
    add(300, SampleStatus::Gap, 0);
    add(400, SampleStatus::Ok, 7);
    const std::int64_t e = ManualClock::Epoch;
    const auto spans = stateSpans(ring, e, e + 400);
    // The stretches are 4 from 0 to 200, 7 from 200 to 300, the gap from 300 to 400, and 7 again
    // at 400. A stretch ends where the next begins, and the gap keeps the two runs of 7 apart.
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0].code, 4);
    EXPECT_EQ(spans[0].toMs, e + 200);
    EXPECT_EQ(spans[1].code, 7);
    // The gap's code is -1 although its register holds 0, so it can't be taken for a state.
    EXPECT_EQ(spans[2].code, -1);
    EXPECT_EQ(spans[2].fromMs, e + 300);
    EXPECT_EQ(spans[3].toMs, e + 400);
}

} // namespace
} // namespace Project2::Record
